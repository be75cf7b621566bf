#pragma once
// The motion part of an arena entity: position, velocity and acceleration as three closed-form
// per-axis tracks and a heading track, evaluated once per frame (updatePose) and re-based ten
// times a second with the steering force and friction (UpdateAcell). Steering arrives as
// UpdateForceEv, collisions as EntityCollidedEv. The variants of other entity kinds derive from it.

#include "arena/parts/EntityMotion.h"
#include "arena_mechanics/motion/AngularTrack.h"
#include "arena_mechanics/motion/KinematicTrack.h"
#include "arena_mechanics/motion/MotionTrace.h"
#include "core/events/MechanicsEvents.h"
#include "core/math/AngularVec.h"
#include "core/math/Placement.h"

#include <memory>
#include <optional>
#include <string>

class MMotion : public EntityMotion {
public:
    // The position bounds of every arena motion.
    static constexpr double arenaBound = 230.0;
    static constexpr double accelPeriod = 0.1;
    // A second collision this soon after the last one is the same touch.
    static constexpr double collisionDebounce = 0.1;
    static constexpr double maxSideForce = 2.0;
    // Shorter velocities (and the look-at's share of a placed pose) count as standing still.
    static constexpr double negligibleSpeed = 0.000001;
    static constexpr int noPeerCommMode = 2;

    MMotion(const MotionType& motionType, Entity& owner, double lowerBound = -arenaBound,
            double upperBound = arenaBound);
    ~MMotion() override;

    void execEvent(Event& event) override;
    virtual void onCollision(EntityCollidedEv& event);

    Vec3d position(double time) const override;
    Vec3d prevPosition() const override { return _positionPrev; }
    double scale() const override { return _scale; }
    virtual Vec3d lookAt() const { return _lookAt; }
    void orientation(double time, Vec3d& lookAt, Vec3d& up) const override;
    virtual void placement(Placement& out, double time) const;
    Vec3d velocity(double time) const override;
    virtual Vec3d acceleration(double time) const;
    virtual AngularVec angularVelocity(double time) const;
    virtual bool isMoving() const { return _moving; }
    bool isStatic() const override { return _static; }
    void setStatic(bool isStatic) override { _static = isStatic; }

    void setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) override;
    void SetVelocity(double time, const Vec3d& velocity) override;
    void updatePose(double time) override;

    void setForce(double time, double forward, double side, double extra);
    void setAccel(double time, const Vec3d& acceleration);
    // Each call adds one more periodic update; only the latest timer id is kept.
    void startAccelUpdates() override;
    void UpdateAcell();
    // The collision manager keeps the position before its pass here.
    void setPrevPosition(const Vec3d& position) { _positionPrev = position; }

    double engineForce() const override { return _engineForce; }
    void setEngineForce(double force) override { _engineForce = force; }
    const MotionType& motionType() const override { return *_motionType; }
    Entity& owner() const { return *_owner; }

    const KinematicTrack& xTrack() const { return _xTrack; }
    const KinematicTrack& yTrack() const { return _yTrack; }
    const KinematicTrack& zTrack() const { return _zTrack; }
    const AngularTrack& headingTrack() const { return _headingTrack; }
    double heading() const { return _heading; }
    double sideForce() const { return _sideForce; }
    double forwardForce() const { return _forwardForce; }
    int accelTimerId() const { return _accelTimerId; }
    bool tracing() const { return _trace != nullptr; }

protected:
    // One line of the motion trace, when this motion keeps one.
    template <class... Values>
    void trace(const Values&... values) {
        if (_trace) {
            _trace->line(values...);
        }
    }
    // A pose kept in the "previous" vectors as well, without velocity or acceleration, for the
    // variants whose pose does not come from the tracks.
    void holdStillAt(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up);
    // The three position tracks at one elapsed time.
    Vec3d trackPositions(double dt) const;
    Vec3d trackVelocities(double dt) const;
    Vec3d trackAccelerations() const;

    KinematicTrack _xTrack;
    KinematicTrack _yTrack;
    KinematicTrack _zTrack;
    AngularTrack _headingTrack;
    double _friction {0};
    double _engineForce {0};
    double _mass {0};
    double _turningForce {0};
    int _accelTimerId {-1};
    double _forwardForce {0};
    double _sideForce {0};
    double _appliedSideForce {0};
    // The time of the last collision the motion reacted to.
    std::optional<double> _lastCollisionTime;
    const MotionType* _motionType {nullptr};
    Vec3d _lookAtPrev;
    Vec3d _upPrev;
    Vec3d _velocityPrev;
    Vec3d _accelPrev;
    Vec3d _positionPrev;
    Vec3d _position;
    Vec3d _lookAt {1, 0, 0};
    Vec3d _up;
    Vec3d _velocity;
    Vec3d _accel;
    AngularVec _angularVelocity;
    double _scale {1.0};
    double _heading {0};
    bool _moving {false};
    bool _static {false};
    Entity* _owner {nullptr};
    int _commMode {noPeerCommMode};
    std::unique_ptr<MotionTrace> _trace;

private:
    void onUpdateForceEv(const UpdateForceEv& event);
    // The heading of a look-at in [0, 2 pi), in single precision as the stored poses were made.
    static double headingOf(const Vec3d& lookAt);

    std::string _ownerName;
};
