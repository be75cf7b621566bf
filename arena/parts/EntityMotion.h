#pragma once
// What the arena core asks of an entity's motion part (the mechanics' MMotion family): the pose
// cached by the last updatePose, its velocity, the pose and velocity set from outside, and the
// engine force that weight changes scale. Accessors ignore their time argument.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

class Entity;
struct MotionType;

class EntityMotion : public EventTarget {
public:
    EntityMotion(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    // Brings the cached pose up to a game time; called every frame for every entity.
    virtual void updatePose(double time) = 0;
    virtual Vec3d position(double time) const = 0;
    virtual Vec3d prevPosition() const = 0;
    virtual void orientation(double time, Vec3d& lookAt, Vec3d& up) const = 0;
    virtual Vec3d velocity(double time) const = 0;
    virtual void SetVelocity(double time, const Vec3d& velocity) = 0;
    virtual void setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) = 0;
    virtual bool isStatic() const = 0;
    // The display scale the graphic draws with (1.0 for most motions).
    virtual double scale() const { return 1.0; }
    virtual void setStatic(bool isStatic) = 0;
    // Starts the periodic re-basing of the tracks (ships).
    virtual void startAccelUpdates() = 0;
    virtual double engineForce() const = 0;
    virtual void setEngineForce(double force) = 0;
    virtual const MotionType& motionType() const = 0;
    // The entity a homing motion chases, or nullptr; other motions chase nothing.
    virtual Entity* target() const { return nullptr; }
    virtual void setTarget(Entity* /*target*/) {}
};
