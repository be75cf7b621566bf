#pragma once
// A named event target that fills a registry slot until the component that belongs there is
// built. It receives and passes on events like any target and handles none itself.

#include "core/events/EventTarget.h"

class StandInTarget : public EventTarget {
public:
    StandInTarget(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}
};
