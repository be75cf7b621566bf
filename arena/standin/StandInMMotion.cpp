/*
 * Keeps a base position, the time it holds for and a velocity, and computes a position as a
 * straight line from them.
 */
#include "arena/standin/StandInMMotion.h"

#include "arena/world/Entity.h"

StandInMMotion::StandInMMotion(Entity& entity, const MotionType& motionType)
    : EntityMotion(&entity, "MMotion"), m_motionType(motionType), m_engineForce(motionType.engineForce) {}

void StandInMMotion::updatePose(double time) {
    m_previous = m_current;
    m_current = positionAt(time);
}

Vec3d StandInMMotion::positionAt(double time) const {
    return m_position.add(m_velocity.scale(time - m_poseTime));
}

void StandInMMotion::orientationAt(double /*time*/, Vec3d& lookAt, Vec3d& up) const {
    lookAt = m_lookAt;
    up = m_up;
}

void StandInMMotion::setVelocity(double time, const Vec3d& velocity) {
    // The place reached so far becomes the new base before the velocity changes, or the past path
    // would be recomputed at the new speed. From 0 at speed 2, a change at time 3 starts from 6.
    m_position = positionAt(time);
    m_poseTime = time;
    m_velocity = velocity;
}

void StandInMMotion::setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    m_position = position;
    m_poseTime = time;
    m_lookAt = lookAt;
    m_up = up;
    // Both are set, so a jump leaves no path between them.
    m_current = position;
    m_previous = position;
}
