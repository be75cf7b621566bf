/*
 * Keeps three matrices for a 3D device: world, view and projection. Position and orientation live
 * in the SceneFrame base; the setters write them there, and applyView reads them back, rebuilds
 * the view and sends it to the device if there is one. setAspect only rebuilds the stored
 * projection, which setDevice hands over with the other two.
 */
#include "engine/Camera.h"

#include "core/math/Vec3d.h"
#include "platform/gfx/Device3D.h"

#include <cmath>

using namespace platform::gfx;

namespace {

Vec3f toFloat(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
float dot(const Vec3f& a, const Vec3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(const Vec3f& v) {
    return std::sqrt(dot(v, v));
}
Vec3f scaled(const Vec3f& v, float k) {
    return {v.x * k, v.y * k, v.z * k};
}
Vec3f minus(const Vec3f& a, const Vec3f& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

Camera::Camera(const Vec3d& position, const Vec3d& target, const Vec3d& up, const std::string& name) {
    setName(name);
    const Vec3d direction {target.x - position.x, target.y - position.y, target.z - position.z};
    const Vec3f p = toFloat(position);
    SceneFrame::setPosition(p.x, p.y, p.z);
    SceneFrame::setOrientation(toFloat(direction), toFloat(up));
    buildViewMatrix(m_view, p, toFloat(direction), toFloat(up));
    buildProjectionMatrix(m_projection, fieldOfView, m_aspect, nearPlane, farPlane);
}

bool Camera::buildViewMatrix(Matrix& out, const Vec3f& position, Vec3f d, const Vec3f& worldUp) {
    const float l = length(d);
    if (l < degenerate) {
        return false;
    }
    d = scaled(d, 1.0f / l);
    // Takes away the part of worldUp that lies along d, leaving a vector at right angles to it: d
    // (0, 0, 1) and worldUp (0, 1, 1) give (0, 1, 0).
    Vec3f u = minus(worldUp, scaled(d, dot(worldUp, d)));
    if (length(u) < degenerate) {
        // worldUp is parallel to d or nearly zero, so the y axis stands in, then the z axis.
        // Looking straight down, d is (0, -1, 0), y cancels out too and u becomes (0, 0, 1).
        u = minus(Vec3f {0, 1, 0}, scaled(d, d.y));
        if (length(u) < degenerate) {
            u = minus(Vec3f {0, 0, 1}, scaled(d, d.z));
            if (length(u) < degenerate) {
                return false;
            }
        }
    }
    u = scaled(u, 1.0f / length(u));
    // u and d are unit vectors at right angles, so r already has length 1. u (0, 1, 0) and d (0,
    // 0, 1) give r (1, 0, 0).
    const Vec3f r = cross(u, d);
    Matrix m;
    const Vec3f axes[3] = {r, u, d};
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = axes[c].x;
        m.m[1][c] = axes[c].y;
        m.m[2][c] = axes[c].z;
        // Moves the camera's position to the origin of view space: at (0, 0, -5) looking along +z,
        // the depth entry is 5, so the world's origin lies 5 ahead.
        m.m[3][c] = -dot(position, axes[c]);
        m.m[c][3] = 0;
    }
    m.m[3][3] = 1;
    out = m;
    return true;
}

bool Camera::buildProjectionMatrix(Matrix& out, float f, float a, float n, float z) {
    // The sine of the half angle is also near 0 when f is close to a full turn, so that is refused
    // too.
    if (std::fabs(z - n) < minDepthRange || std::fabs(std::sin(f / 2)) < minDepthRange) {
        return false;
    }
    out = Matrix::perspective(f, a, n, z);
    return true;
}

void Camera::setDevice(Device3D* device) {
    m_device = device;
    if (m_device == nullptr) {
        return;
    }
    m_device->setTransform(TransformState::World, m_world);
    m_device->setTransform(TransformState::View, m_view);
    m_device->setTransform(TransformState::Projection, m_projection);
}

void Camera::setAspect(int width, int height) {
    // A window being created or minimised can report no width; its old aspect is the best guess.
    if (width == 0 && height != 0) {
        return;
    }
    // The return above leaves no zero width with a non-zero height, so the division has a non-zero
    // divisor; 800 by 600 gives 0.75.
    m_aspect = height != 0 ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
    buildProjectionMatrix(m_projection, fieldOfView, m_aspect, nearPlane, farPlane);
}

bool Camera::applyView() {
    Vec3f direction;
    Vec3f up;
    orientation(direction, up);
    // When the build fails, m_view still holds the earlier view, and that is what the device gets
    // again.
    const bool built = buildViewMatrix(m_view, SceneFrame::position(), direction, up);
    if (m_device != nullptr) {
        m_device->setTransform(TransformState::View, m_view);
    }
    return built;
}

bool Camera::setPosition(const Vec3d& position) {
    const Vec3f p = toFloat(position);
    SceneFrame::setPosition(p.x, p.y, p.z);
    return applyView();
}

bool Camera::setOrientation(const Vec3d& direction, const Vec3d& up) {
    SceneFrame::setOrientation(toFloat(direction), toFloat(up));
    return applyView();
}
