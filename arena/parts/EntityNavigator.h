#pragma once
// What the arena core asks of a ship's navigator (the mechanics' MNavigator): whether a maneuver
// is under way and the points it steers to, for the debug drawing.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

class EntityNavigator : public EventTarget {
public:
    EntityNavigator(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    virtual bool maneuverActive() const = 0;
    virtual Vec3d currentTargetPoint() const = 0;
    virtual Vec3d currentOrderPoint() const = 0;
};
