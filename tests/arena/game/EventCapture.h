#pragma once
// A target that keeps a copy of every event of one class it receives, for a look at the fields a
// part filled in. Added as a child where the event passes (a manager, a motion, the root).

#include "core/events/EventTarget.h"

#include <string>
#include <utility>
#include <vector>

template <class Ev>
class EventCapture : public EventTarget {
public:
    explicit EventCapture(std::string name = "capture") : EventTarget(nullptr, std::move(name)) {}

    void execEvent(Event& event) override {
        if (const auto* wanted = dynamic_cast<const Ev*>(&event)) {
            seen.push_back(*wanted);
        }
        EventTarget::execEvent(event);
    }

    std::vector<Ev> seen;
};
