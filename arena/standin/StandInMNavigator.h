#pragma once
// Stands in for the mechanics' MNavigator: no maneuvers; the events it hears are kept.

#include "arena/parts/EntityNavigator.h"

#include <string>
#include <vector>

class StandInMNavigator : public EntityNavigator {
public:
    explicit StandInMNavigator(EventTarget* entity) : EntityNavigator(entity, "MNavigator") {}

    bool maneuverActive() const override { return false; }
    Vec3d currentTargetPoint() const override { return {}; }
    Vec3d currentOrderPoint() const override { return {}; }

    void execEvent(Event& event) override {
        m_received.emplace_back(event.getName());
        EntityNavigator::execEvent(event);
    }
    const std::vector<std::string>& received() const { return m_received; }

private:
    std::vector<std::string> m_received;
};
