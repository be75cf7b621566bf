/*
 * Combines a frame's matrices for row vectors, where the left factor acts first: a child's point
 * is scaled, auto-rotated, placed by the local matrix and then moved by the parent's. Drawing
 * hands the product down through the device's World transform, while the geometry queries hand it
 * down as an argument. The queries leave the auto-rotation out, and just the bounding box and the
 * triangles include the scale.
 */
#include "engine/SceneFrame.h"

#include "engine/Quaternion.h"

#include "core/math/Vec3d.h"
#include "platform/gfx/Device3D.h"

using platform::gfx::Matrix;
using platform::gfx::Vec3f;

void SceneFrame::setScale(const Vec3d& factors) {
    setScale(static_cast<float>(factors.x), static_cast<float>(factors.y), static_cast<float>(factors.z));
}

void SceneFrame::setScale(float x, float y, float z) {
    Matrix scale;
    scale.m[0][0] = x;
    scale.m[1][1] = y;
    scale.m[2][2] = z;
    m_scale = scale;
}

// The identity is a placeholder that renderNode overwrites before use. The angle is not reset, so
// a new axis or speed carries on from the angle already reached.
void SceneFrame::setAutoRotation(const Vec3f& axis, float speed) {
    if (!m_rotation) {
        m_rotation = Matrix::identity();
    }
    m_rotationAxis = axis;
    m_rotationSpeed = speed;
    m_autoRotating = true;
}

// Direction (0, 0, 1) with up (0, 1, 0) gives right (1, 0, 0), the identity. The vectors are
// stored as given, so they must be perpendicular and of unit length for a pure rotation.
void SceneFrame::setOrientation(const Vec3f& direction, const Vec3f& up) {
    const Vec3f right {up.y * direction.z - up.z * direction.y, up.z * direction.x - up.x * direction.z,
                       up.x * direction.y - up.y * direction.x};
    const Vec3f columns[3] = {right, up, direction};
    for (int c = 0; c < 3; ++c) {
        m_local.m[0][c] = columns[c].x;
        m_local.m[1][c] = columns[c].y;
        m_local.m[2][c] = columns[c].z;
    }
}

void SceneFrame::orientation(Vec3f& direction, Vec3f& up) const {
    direction = {m_local.m[0][2], m_local.m[1][2], m_local.m[2][2]};
    up = {m_local.m[0][1], m_local.m[1][1], m_local.m[2][1]};
}

void SceneFrame::setPosition(float x, float y, float z) {
    m_local.m[3][0] = x;
    m_local.m[3][1] = y;
    m_local.m[3][2] = z;
}

Vec3f SceneFrame::position() const {
    return {m_local.m[3][0], m_local.m[3][1], m_local.m[3][2]};
}

bool SceneFrame::renderNode(platform::gfx::Device3D& device, std::uint32_t flags) {
    // A frame without children leaves the device alone, and its auto-rotation does not advance.
    if (firstChild() == nullptr) {
        return true;
    }
    const Matrix saved = device.getTransform(platform::gfx::TransformState::World);
    Matrix world = m_local * saved;
    if (m_autoRotating) {
        // The speed is in radians per call of this method, not per second.
        m_rotationAngle += m_rotationSpeed;
        if (m_rotationAngle > fullTurn) {
            m_rotationAngle -= fullTurn;
        }
        *m_rotation = Quaternion::fromRotation(m_rotationAxis, m_rotationAngle).toMatrix();
        world = *m_rotation * world;
    }
    if (m_scale) {
        world = *m_scale * world;
    }
    device.setTransform(platform::gfx::TransformState::World, world);
    const bool result = firstChild()->render(device, flags);
    // The next sibling reads World as its parent's matrix, so this frame's product must not stay
    // behind.
    device.setTransform(platform::gfx::TransformState::World, saved);
    return result;
}

Matrix SceneFrame::childMatrix(const Matrix& matrix, bool withScale) const {
    const Matrix placed = m_local * matrix;
    return withScale && m_scale ? *m_scale * placed : placed;
}

void SceneFrame::accumulateCenterNode(const Matrix& matrix, Vec3f& sum, int& count) const {
    if (firstChild() != nullptr) {
        firstChild()->accumulateCenter(childMatrix(matrix, false), sum, count);
    }
}

void SceneFrame::maxRadiusNode(const Matrix& matrix, const Vec3f& centre, float& radius) const {
    if (firstChild() != nullptr) {
        firstChild()->maxRadius(childMatrix(matrix, false), centre, radius);
    }
}

// Takes the scale, unlike the centre and radius queries, so an earlier setScale on this frame
// changes the box.
void SceneFrame::boundingBoxNode(const Matrix& matrix, Vec3f& min, Vec3f& max) const {
    if (firstChild() != nullptr) {
        firstChild()->boundingBox(childMatrix(matrix, true), min, max);
    }
}

void SceneFrame::collectTrianglesNode(const Matrix& matrix, CollisionBody& body) const {
    if (firstChild() != nullptr) {
        firstChild()->collectTriangles(childMatrix(matrix, true), body);
    }
}
