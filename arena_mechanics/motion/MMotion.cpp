/*
 * Turns steering and collisions into motion in two stages. Events store forces, and the timer
 * started by StartGameRunEv has UpdateAcell convert them to an acceleration, which setAccel writes
 * into the tracks. updatePose then evaluates the tracks and caches position, velocity, look-at and
 * heading in members. The getters return these cached values and ignore the time they are given,
 * so a change to the tracks shows only after the next updatePose; setPose refreshes the pose at
 * once.
 */
#include "arena_mechanics/motion/MMotion.h"

#include "arena/game/VGGame.h"
#include "arena/level/LevelRecords.h"
#include "arena/world/Entity.h"
#include "arena_mechanics/motion/MotionSettings.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"

#include <cmath>

namespace {

// The single-precision values the stored headings were made with.
constexpr double halfPi = 1.5707963705062866;
constexpr double threeHalvesPi = 4.71238911151886;
constexpr double pi = 3.1415927410125732;
constexpr double twoPi = 6.2831854820251465;

double now() {
    return theClock().time();
}

} // namespace

// The motion type is kept by pointer and must outlive the motion. The owner's name is copied, so
// the destructor can log it without touching the owner.
MMotion::MMotion(const MotionType& motionType, Entity& owner, double lowerBound, double upperBound)
    : EntityMotion(&owner, "MMotion"), _xTrack(lowerBound, upperBound), _yTrack(lowerBound, upperBound),
      _zTrack(lowerBound, upperBound), _friction(motionType.friction), _engineForce(motionType.engineForce),
      _mass(motionType.mass), _turningForce(motionType.turningForce), _motionType(&motionType),
      _static(motionType.name == "MTP_STATIC"), _owner(&owner), _ownerName(owner.name()) {
    // All four limits scale with the turning force: 50 gives -5, 5, 1 and 2.
    _headingTrack.setLimits(-_turningForce / 10, _turningForce / 10, _turningForce / 50, _turningForce / 25);
    // For other entities _trace stays null, which turns the trace calls into no-ops.
    if (motion_settings::outputDebugData() && !_static && _ownerName.find("Player") != std::string::npos) {
        _trace = std::make_unique<MotionTrace>(_ownerName);
    }
}

MMotion::~MMotion() {
    traceLine("in ~MMotion() : " + _ownerName);
    _trace.reset();
    if (_accelTimerId != -1) {
        killTimer(_accelTimerId, true);
    }
    traceLine("out ~MMotion() : " + _ownerName);
}

void MMotion::execEvent(Event& event) {
    EventTarget::execEvent(event);
    switch (static_cast<EventId>(event.getId())) {
    case EventId::StartGameRunEv:
        startAccelUpdates();
        break;
    case EventId::UpdateAccelsEv:
        UpdateAcell();
        break;
    case EventId::UpdateForceEv:
        onUpdateForceEv(static_cast<const UpdateForceEv&>(event));
        break;
    case EventId::EntityCollidedEv:
        onCollision(static_cast<EntityCollidedEv&>(event));
        break;
    default:
        break;
    }
}

// Just stores the forces; they take effect at the next UpdateAcell. The side force is clamped, so
// 3.5 becomes 2, while the forward force is taken as it comes.
void MMotion::onUpdateForceEv(const UpdateForceEv& event) {
    _sideForce = event.sideForce;
    if (_sideForce <= -maxSideForce) {
        _sideForce = -maxSideForce;
    } else if (_sideForce >= maxSideForce) {
        _sideForce = maxSideForce;
    }
    _forwardForce = event.forwardForce;
    trace("Force Evt: (", _sideForce, " ", _forwardForce, ")");
}

Vec3d MMotion::position(double /*time*/) const {
    return _position;
}

void MMotion::orientation(double /*time*/, Vec3d& lookAt, Vec3d& up) const {
    lookAt = _lookAt;
    up = _up;
}

void MMotion::placement(Placement& out, double /*time*/) const {
    out.set(_position, AngularVec::fromDirectionUp(_up, _lookAt));
}

Vec3d MMotion::velocity(double /*time*/) const {
    return _velocity;
}

Vec3d MMotion::acceleration(double /*time*/) const {
    return _accel;
}

AngularVec MMotion::angularVelocity(double /*time*/) const {
    return _angularVelocity;
}

// Writes the vectors but not the tracks, so a variant relying on this must also override
// updatePose, or the base version would overwrite the pose from the tracks.
void MMotion::holdStillAt(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    _lookAtPrev = lookAt;
    _lookAt = lookAt;
    _upPrev = up;
    _up = up;
    _velocityPrev = Vec3d();
    _accelPrev = Vec3d();
    _positionPrev = position;
    _position = position;
    _moving = false;
}

Vec3d MMotion::trackPositions(double dt) const {
    return {_xTrack.positionAt(dt), _yTrack.positionAt(dt), _zTrack.positionAt(dt)};
}

Vec3d MMotion::trackVelocities(double dt) const {
    return {_xTrack.velocityAt(dt), _yTrack.velocityAt(dt), _zTrack.velocityAt(dt)};
}

Vec3d MMotion::trackAccelerations() const {
    return {_xTrack.accel, _yTrack.accel, _zTrack.accel};
}

double MMotion::headingOf(const Vec3d& d) {
    // Handled apart to avoid dividing by zero; a zero vector also ends up here and gets a quarter
    // turn.
    if (d.x == 0) {
        return d.z < 0 ? threeHalvesPi : halfPi;
    }
    // The arctangent covers only the half plane with positive x, so the other quadrants are
    // shifted: x = -1, z = 1 gives -0.785 + pi = 2.356, and x = 1, z = -1 gives -0.785 + 2 pi =
    // 5.498.
    double heading = static_cast<float>(std::atan(d.z / d.x));
    if (d.x < 0) {
        heading += pi;
    } else if (d.z < 0) {
        heading += twoPi;
    }
    return heading;
}

void MMotion::setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    // A placed motion keeps a negligible velocity along its look-at and no acceleration.
    _xTrack.reset(time, position.x, lookAt.x * negligibleSpeed, 0);
    _yTrack.reset(time, position.y, lookAt.y * negligibleSpeed, 0);
    _zTrack.reset(time, position.z, lookAt.z * negligibleSpeed, 0);
    // An unchanged look-at keeps the present heading and spares it a rounding trip through single
    // precision. The initial look-at (1, 0, 0) and heading 0 already agree.
    if (lookAt != _lookAt) {
        _heading = headingOf(lookAt);
    }
    _lookAt = lookAt;
    _up = up;
    _headingTrack.setHeading(time, _heading);
    // The tracks were all reset to the same time just above, so one elapsed time serves the three.
    _position = trackPositions(_zTrack.elapsed(time));
    _positionPrev = _position;
}

void MMotion::SetVelocity(double time, const Vec3d& velocity) {
    _xTrack.setVelocity(time, velocity.x);
    _yTrack.setVelocity(time, velocity.y);
    _zTrack.setVelocity(time, velocity.z);
    trace("SetVelocity ", velocity.x, " ", velocity.z);
    // Sets the flag but does not clear it: a negligible velocity leaves a moving entity marked as
    // moving.
    if (velocity.length() > negligibleSpeed) {
        _moving = true;
    }
}

void MMotion::updatePose(double time) {
    // One elapsed time for all four tracks: the heading follows the x track's base.
    const double dt = _xTrack.elapsed(time);
    const Vec3d before = _position;
    _position = trackPositions(dt);
    _velocity = trackVelocities(dt);
    _accel = trackAccelerations();
    _heading = _headingTrack.headingAt(dt);
    // The look-at is rebuilt as a horizontal unit vector, heading 0 being (1, 0, 0), so a vertical
    // part given to setPose is lost at the first update.
    _lookAt = Vec3d(std::cos(_heading), 0, std::sin(_heading));
    Angle rate;
    rate.setRaw(_headingTrack.rateAt(dt));
    _angularVelocity = AngularVec(Angle(), Angle(), rate);
    if (_trace) {
        _trace->line(time, ",", dt, ",", _position.distance(before), ",", _velocity.length(), ",",
                     _position.x, ",", _position.y, ",", _position.z, ",", _velocity.x, ",", _velocity.z, ",",
                     _lookAt.x, ",", _lookAt.y, ",", _lookAt.z, ",", _xTrack.accel, ",", _yTrack.accel, ",",
                     _zTrack.accel, ",", _sideForce, ",", _forwardForce, ",", rate.radians());
    }
}

// Replaces the acceleration and does not add to it. With look-at (1, 0, 0), forward 0.5, engine
// force 200 and mass 10, the force is 100 and the acceleration 10 along x. The extra value only
// helps decide whether the entity counts as moving.
void MMotion::setForce(double time, double forward, double side, double extra) {
    // The local force (0, 0, forward * engine force) in the frame (up x look-at, up, look-at).
    const Vec3d force = _lookAt.scale(forward * _engineForce);
    // Must be stored before setAccel runs, which derives the turning rate from it.
    _appliedSideForce = side;
    const Vec3d acceleration = force.divideBy(_mass);
    trace("setForce. forceInWorld=", force.x, " ", force.y, " ", force.z);
    setAccel(time, acceleration);
    if (forward != 0 || extra != 0) {
        _moving = true;
    }
}

// Gives the heading track the same time as the position tracks; updatePose relies on this when it
// uses the x track's elapsed time for all of them.
void MMotion::setAccel(double time, const Vec3d& acceleration) {
    _xTrack.setAccel(time, acceleration.x);
    _yTrack.setAccel(time, acceleration.y);
    _zTrack.setAccel(time, acceleration.z);
    _accel = acceleration;
    trace("setAccel:", acceleration.x, "  ", acceleration.z);
    // A positive side force turns toward decreasing headings.
    _headingTrack.setTargetRate(time, -_appliedSideForce);
}

void MMotion::startAccelUpdates() {
    const VGGame* game = VGGame::current();
    // Read once here and used by onCollision; without a game the motion behaves as having no peer.
    _commMode = game != nullptr ? game->getCommMode() : noPeerCommMode;
    _accelTimerId = addTimer(std::make_unique<UpdateAccelsEv>(this), now(), accelPeriod);
}

// setForce first resets the acceleration to the engine's share, so friction does not pile up from
// one update to the next. With an engine acceleration of 10, friction 5, mass 10 and speed 4,
// friction takes off 2 and leaves 8; at speed 20 it takes off 10, and the speed levels out.
void MMotion::UpdateAcell() {
    const double t = now();
    setForce(t, _forwardForce, _sideForce, 0);
    // An entity not yet marked as moving has no forward force, so setForce has left its
    // acceleration at zero and friction is not needed.
    if (!_moving) {
        return;
    }
    // Friction against the velocity of the last frame.
    const Vec3d acceleration = _accel.add(_velocity.scale(-_friction).divideBy(_mass));
    trace("UpdateAcell. _lookAtPrev=", _lookAtPrev.x, " ", _lookAtPrev.z);
    setAccel(t, acceleration);
}

void MMotion::onCollision(EntityCollidedEv& event) {
    const double t = now();
    // Counted from the last collision acted on, so ignored ones do not extend the wait: after one
    // at 5.00, one at 5.08 is dropped and one at 5.12 is handled.
    if (_lastCollisionTime && event.time - *_lastCollisionTime <= collisionDebounce) {
        return;
    }
    // With a remote peer, the peer's own data moves its entities.
    if (_commMode != noPeerCommMode && _owner->ownerKind() == 2) {
        return;
    }
    SetVelocity(t, event.firstVelocity);
    // The acceleration keeps its size and turns with the new velocity; a collision that stops
    // the entity dead leaves it as it was.
    const double size = _accel.length();
    // An acceleration of size 3 and a new velocity of (0, 0, -4) give (0, 0, -3). It lasts until
    // the next UpdateAcell computes a new one from the forces.
    const Vec3d acceleration = normalizedOr(event.firstVelocity, _accel.normalized()).scale(size);
    trace("Collide SetAccel: ax:", _accel.x, " ay:", _accel.y, " az:", _accel.z);
    setAccel(t, acceleration);
    _lastCollisionTime = event.time;
}
