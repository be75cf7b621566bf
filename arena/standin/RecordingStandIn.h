#pragma once
// A stand-in target for a part of the game's mechanics or presentation that is not built yet:
// it handles nothing and keeps the names of the events it received, for a look in tests.

#include "core/events/EventTarget.h"

#include <string>
#include <vector>

class RecordingStandIn : public EventTarget {
public:
    RecordingStandIn(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    void execEvent(Event& event) override {
        m_received.emplace_back(event.getName());
        EventTarget::execEvent(event);
    }

    const std::vector<std::string>& received() const { return m_received; }

private:
    std::vector<std::string> m_received;
};
