/*
 * Keeps a Vec3d and an AngularVec together by value. set replaces both at once, while the
 * non-const accessors return references into the object, so writing through them changes it
 * directly and they must not outlive it.
 */
#pragma once
// A position plus an orientation.

#include "core/math/AngularVec.h"
#include "core/math/Vec3d.h"

class Placement {
public:
    Placement() = default;
    Placement(const Vec3d& position, const AngularVec& orientation)
        : m_position(position), m_orientation(orientation) {}

    static const Placement zero;

    void set(const Vec3d& position, const AngularVec& orientation) {
        m_position = position;
        m_orientation = orientation;
    }
    Vec3d& position() { return m_position; }
    const Vec3d& position() const { return m_position; }
    AngularVec& orientation() { return m_orientation; }
    const AngularVec& orientation() const { return m_orientation; }

private:
    Vec3d m_position;
    AngularVec m_orientation;
};
