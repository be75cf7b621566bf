#pragma once
// The camera of a 3D window: a scene frame whose position and orientation give the device's view
// transform (left-handed look-at), with a fixed perspective of a quarter turn, near 0.5, far 900.

#include "engine/SceneFrame.h"
#include "platform/gfx/GfxTypes.h"

#include <string>

class Vec3d;

class Camera : public SceneFrame {
public:
    static constexpr float fieldOfView = 0.7853982f;
    static constexpr float nearPlane = 0.5f;
    static constexpr float farPlane = 900.0f;
    // Shorter vectors count as no direction.
    static constexpr float degenerate = 1e-6f;
    static constexpr float minDepthRange = 0.01f;

    Camera(const Vec3d& position, const Vec3d& target, const Vec3d& up, const std::string& name);

    // Remembers the device (not owned) and sets its world, view and projection transforms.
    void setDevice(platform::gfx::Device3D* device);
    // Aspect height / width. A width of 0 keeps the previous aspect; a height of 0 gives 1.
    void setAspect(int width, int height);
    // Rebuild the view from the new position or orientation and set it on the device; false when
    // the direction or up is degenerate (the previous view stays).
    bool setPosition(const Vec3d& position);
    bool setOrientation(const Vec3d& direction, const Vec3d& up);

    const platform::gfx::Matrix& world() const { return m_world; }
    const platform::gfx::Matrix& view() const { return m_view; }
    const platform::gfx::Matrix& projection() const { return m_projection; }
    float aspect() const { return m_aspect; }

    // The look-at matrix of a camera at position looking along direction; false (matrix
    // unchanged) when the direction or every choice of up is degenerate.
    static bool buildViewMatrix(platform::gfx::Matrix& out, const platform::gfx::Vec3f& position,
                                platform::gfx::Vec3f direction, const platform::gfx::Vec3f& worldUp);
    // Perspective with field of view f, aspect a, near n and far z; false (matrix unchanged) when
    // the planes nearly meet or the angle is nearly 0.
    static bool buildProjectionMatrix(platform::gfx::Matrix& out, float f, float a, float n, float z);

private:
    bool applyView();

    platform::gfx::Device3D* m_device {nullptr};
    platform::gfx::Matrix m_world;
    platform::gfx::Matrix m_view;
    platform::gfx::Matrix m_projection;
    float m_aspect {1.0f};
};
