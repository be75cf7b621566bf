#pragma once
// The error event: delivered to the GUI event target like any event, and also thrown by value
// (caught by reference) by the catalogue, installer and zip code, like Exception.

#include "core/events/EventCatalogue.h"

#include <cstdint>
#include <string>
#include <utility>

class ErrorEv : public EventOf<EventId::ErrorEv> {
public:
    explicit ErrorEv(std::string aMessage = {}, std::string aText = {}, std::int32_t aCode = 0)
        : message(std::move(aMessage)), text(std::move(aText)), code(aCode) {}

    std::string getString() const { return message; }

    std::string message;
    std::string text;
    std::int32_t code {0};
};
