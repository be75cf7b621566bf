#pragma once
// Stands in for the mechanics' motions until they are built: an entity stays where its pose was
// set, or moves at a set velocity from the time it was set.

#include "arena/level/LevelRecords.h"
#include "arena/parts/EntityMotion.h"

class StandInMMotion : public EntityMotion {
public:
    StandInMMotion(Entity& entity, const MotionType& motionType);

    void updatePose(double time) override;
    Vec3d positionAt(double time) const override;
    Vec3d previousPosition() const override { return m_previous; }
    void orientationAt(double time, Vec3d& lookAt, Vec3d& up) const override;
    Vec3d velocityAt(double /*time*/) const override { return m_velocity; }
    void setVelocity(double time, const Vec3d& velocity) override;
    void setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) override;
    bool isStatic() const override { return m_static; }
    void setStatic(bool isStatic) override { m_static = isStatic; }
    void startAccelUpdates() override {}
    double engineForce() const override { return m_engineForce; }
    void setEngineForce(double force) override { m_engineForce = force; }
    const MotionType& motionType() const override { return m_motionType; }
    Entity* homingTarget() const override { return m_homingTarget; }
    void clearHomingTarget() override { m_homingTarget = nullptr; }
    void setHomingTarget(Entity* target) { m_homingTarget = target; }

private:
    const MotionType& m_motionType;
    Vec3d m_position;
    double m_poseTime {0};
    Vec3d m_lookAt {0, 0, 1};
    Vec3d m_up {0, 1, 0};
    Vec3d m_velocity;
    Vec3d m_previous;
    Vec3d m_current;
    double m_engineForce {0};
    Entity* m_homingTarget {nullptr};
    bool m_static {false};
};
