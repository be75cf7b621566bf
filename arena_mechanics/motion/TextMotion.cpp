#include "arena_mechanics/motion/TextMotion.h"

#include "core/runtime/Clock.h"

namespace {

// A text is never steered: these limits only bound the base's force updates.
constexpr double headingRateLimit = 1.0;
constexpr double headingRampAccel = 1.0;

} // namespace

TextMotion::TextMotion(const MotionType& motionType, double lowerBound, double upperBound, Entity& owner)
    : MMotion(motionType, owner, lowerBound, upperBound), _xRamp(lowerBound, upperBound),
      _yRamp(lowerBound, upperBound), _zRamp(lowerBound, upperBound) {
    _headingTrack.setLimits(-headingRateLimit, headingRateLimit, headingRampAccel, headingRampAccel);
}

void TextMotion::orientation(double /*time*/, Vec3d& lookAt, Vec3d& up) const {
    lookAt = _lookAtPrev;
    up = _upPrev;
}

void TextMotion::placement(Placement& out, double /*time*/) const {
    out.set(_position, AngularVec::fromDirectionUp(_ownUp, _ownLookAt));
}

Vec3d TextMotion::acceleration(double /*time*/) const {
    return {};
}

AngularVec TextMotion::angularVelocity(double /*time*/) const {
    return {};
}

void TextMotion::setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    holdStillAt(position, lookAt, up);
    // Start and target alike: each axis rests at the position, its speed made positive.
    _xRamp.init(time, position.x, position.x);
    _yRamp.init(time, position.y, position.y);
    _zRamp.init(time, position.z, position.z);
}

void TextMotion::SetVelocity(double /*time*/, const Vec3d& velocity) {
    const double now = theClock().time();
    _xRamp.respeed(now, velocity.x);
    _yRamp.respeed(now, velocity.y);
    _zRamp.respeed(now, velocity.z);
}

void TextMotion::updatePose(double time) {
    // The x ramp's elapsed time serves all three axes, which a slide starts together.
    const double e = _xRamp.elapsed(time);
    _position = Vec3d(_xRamp.valueAt(e), _yRamp.valueAt(e), _zRamp.valueAt(e));
    _velocity = Vec3d(_xRamp.speed(), _yRamp.speed(), _zRamp.speed());
}

void TextMotion::slideTo(double time, const Vec3d& from, const Vec3d& speeds, const Vec3d& to) {
    const auto slide = [time](AxisRamp& ramp, double start, double speed, double target) {
        ramp.rebase(time);
        ramp.snap(time, start);
        ramp.respeed(time, speed);
        ramp.retarget(time, target);
    };
    slide(_xRamp, from.x, speeds.x, to.x);
    slide(_yRamp, from.y, speeds.y, to.y);
    slide(_zRamp, from.z, speeds.z, to.z);
}
