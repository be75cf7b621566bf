#pragma once
// Rotation quaternions of animation keys and auto-rotation, scalar first. Their matrices turn row
// vectors the same way as Matrix4d's rotations: (cos a/2, sin a/2 * axis) turns by a about the
// axis, as Matrix4d::rotateY(a) does about y.

#include "platform/gfx/GfxTypes.h"

struct Quaternion {
    float w {1};
    float x {0};
    float y {0};
    float z {0};

    // A turn by angle (radians) about axis; the axis need not be of unit length. A zero axis
    // gives no turn.
    static Quaternion fromRotation(const platform::gfx::Vec3f& axis, float angle);
    // Spherical blend from a (u = 0) to b (u = 1) along the shorter arc; u outside [0, 1]
    // extrapolates.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float u);

    // The rotation matrix for row vectors (translation zero). A quaternion that is not of unit
    // length gives the rotation of its unit form; the zero quaternion gives the identity.
    platform::gfx::Matrix toMatrix() const;
};
