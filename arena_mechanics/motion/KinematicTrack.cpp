/*
 * Evaluates position and velocity from a base state, and changes motion by moving that base to the
 * present.
 */
#include "arena_mechanics/motion/KinematicTrack.h"

double KinematicTrack::elapsed(double t) const {
    const double dt = t - baseTime;
    if (dt < 0) {
        return 0;
    }
    return dt > maxElapsed ? maxElapsed : dt;
}

// Only the result is clamped: a curve that overshoots hi reads hi until it comes back.
double KinematicTrack::positionAt(double dt) const {
    const double p = basePos + dt * (baseVel + accel * dt / 2);
    if (p > hi) {
        return hi;
    }
    return p < lo ? lo : p;
}

void KinematicTrack::reset(double t, double x, double v, double a) {
    basePos = x;
    baseTime = t;
    baseVel = v;
    accel = a;
}

// Position and velocity are both read from the old curve before baseTime and accel change;
// otherwise the motion would jump.
void KinematicTrack::setAccel(double t, double a) {
    const double dt = elapsed(t);
    basePos = positionAt(dt);
    baseVel = velocityAt(dt);
    baseTime = t;
    accel = a;
}

// The acceleration is kept and acts on the new velocity from t.
void KinematicTrack::setVelocity(double t, double v) {
    basePos = positionAt(elapsed(t));
    baseTime = t;
    baseVel = v;
}

void KinematicTrack::stop(double t) {
    basePos = positionAt(elapsed(t));
    baseTime = t;
    baseVel = 0;
    accel = 0;
}

void KinematicTrack::setPosition(double t, double x) {
    if (x < lo || x > hi) {
        return;
    }
    basePos = x;
    baseTime = t;
}
