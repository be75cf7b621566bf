/*
 * Stores a linear move as start, speed and duration, and evaluates it on request. Each change of
 * target or speed first reads the current value, then lets set rebuild the move from it, so the
 * value does not jump.
 */
#include "arena_mechanics/motion/AxisRamp.h"

#include <cmath>

double AxisRamp::elapsed(double t) const {
    const double e = t - startTime;
    if (e < 0) {
        return 0;
    }
    return e > maxElapsed ? maxElapsed : e;
}

double AxisRamp::valueAt(double e) const {
    const double value = e < duration ? startValue + e * m_speed : target;
    if (value > hi) {
        return hi;
    }
    return value < lo ? lo : value;
}

// From 10 to 4 at speed 3, the speed becomes -3 and the duration 2 s. Readings stop at 1.5 s with
// 5.5, so longer moves need a rebase on the way.
void AxisRamp::set(double t, double from, double to, double s) {
    startTime = t;
    startValue = from;
    target = to;
    const double magnitude = std::fabs(s);
    const double distance = to - from;
    if (distance > 0) {
        m_speed = magnitude;
        duration = distance / magnitude;
    } else if (distance < 0) {
        m_speed = -magnitude;
        duration = distance / -magnitude;
    } else {
        m_speed = magnitude;
        duration = 0;
    }
}

void AxisRamp::init(double t, double from, double to) {
    set(t, from, to, m_speed);
}

void AxisRamp::rebase(double t) {
    set(t, valueNow(t), target, m_speed);
}

void AxisRamp::retarget(double t, double to) {
    set(t, valueNow(t), to, m_speed);
}

void AxisRamp::respeed(double t, double s) {
    set(t, valueNow(t), target, s);
}

// The negated test also rejects NaN.
void AxisRamp::snap(double t, double x) {
    if (!(lo <= x && x <= hi)) {
        return;
    }
    startTime = t;
    startValue = x;
    target = x;
    duration = 0;
}
