#pragma once
// What the arena core asks of an entity's graphic part (the presentation's MGraphic family):
// drawing at a pose, its bounding box and radius, and its first model.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

#include <array>
#include <cstdint>

class CollisionBody;
class LevelGraphic;
namespace platform::gfx {
class Device3D;
}

// What a draw call gets besides the pose.
struct DrawContext {
    platform::gfx::Device3D* device {nullptr};
    std::uint32_t renderFlags {0};
    Vec3d cameraPosition;
    Vec3d cameraDirection;
};

class EntityGraphic : public EventTarget {
public:
    using Corners = std::array<Vec3d, 8>;

    EntityGraphic(EventTarget* parent, std::string name) : EventTarget(parent, std::move(name)) {}

    virtual void draw(const DrawContext& context, const Vec3d& position, const Vec3d& lookAt,
                      const Vec3d& up) = 0;
    // Draws in front of the camera (the weapon display).
    virtual void drawWithFrame(const DrawContext& context, const Vec3d& position, const Vec3d& lookAt,
                               const Vec3d& up) = 0;
    virtual void restoreTextures(platform::gfx::Device3D& device) = 0;
    // The box corners in world space as of the last updateBox.
    virtual Corners boundingBoxCorners() const = 0;
    virtual double radius() const = 0;
    // Moves the box to a pose; the result tells whether the box changed.
    virtual bool updateBox(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) = 0;
    virtual LevelGraphic* firstHolder() const = 0;
    // The collision body placed at the pose of the last updateBox, or nullptr without a model.
    virtual CollisionBody* collisionBody() { return nullptr; }
    // Pods: a released pod's cap is no longer drawn.
    virtual void setReleased(bool /*released*/) {}
    virtual bool released() const { return false; }
};
