/*
 * Computes heading and turn rate from a stored plan instead of stepping them. plan fixes the
 * ramp's length, acceleration and end heading; the readers then pick the ramp or the steady part
 * by comparing elapsed time with rampTime. The setters read the old plan at t and start a new one
 * from there.
 */
#include "arena_mechanics/motion/AngularTrack.h"

#include <cmath>
#include <numbers>

const double AngularTrack::twoPi = 2.0 * static_cast<double>(std::numbers::pi_v<float>);

// Past maxElapsed the heading stands still, so a lasting turn needs a new plan before then.
double AngularTrack::elapsed(double t) const {
    const double dt = t - baseTime;
    if (dt < 0) {
        return 0;
    }
    return dt > maxElapsed ? maxElapsed : dt;
}

// From rate 0 to 2 at acceleration 4, the ramp lasts 0.5 s and ends at heading 0.5; at 1 s the
// heading is 0.5 + 0.5 * 2 = 1.5.
double AngularTrack::headingAt(double dt) const {
    const double h = dt > rampTime ? rampEndHeading + (dt - rampTime) * targetRate
                                   : baseHeading + dt * (baseRate + rampAccel * dt / 2);
    return std::fmod(h, twoPi);
}

double AngularTrack::rateAt(double dt) const {
    return dt > rampTime ? targetRate : baseRate + dt * rampAccel;
}

// New limits take effect at the next plan; the current ramp is unchanged.
void AngularTrack::setLimits(double minimumRate, double maximumRate, double far, double near) {
    minRate = minimumRate;
    maxRate = maximumRate;
    accelFar = std::fabs(far);
    accelNear = std::fabs(near);
}

double AngularTrack::clampRate(double r) const {
    if (r < minRate) {
        return minRate;
    }
    return r > maxRate ? maxRate : r;
}

void AngularTrack::plan(double t, double h, double r, double r2) {
    baseTime = t;
    baseHeading = h;
    baseRate = clampRate(r);
    targetRate = clampRate(r2);
    const double d = targetRate - baseRate;
    if (d != 0) {
        // Small target rates (below maxRate / 50 in whole units) are reached at the near rate.
        const double chosen = std::trunc(std::fabs(targetRate)) <= maxRate / 50 ? accelNear : accelFar;
        if (chosen == 0) {
            // A motion type without turning acceleration: the rate jumps instead of dividing by 0.
            rampAccel = 0;
            rampTime = 0;
        } else {
            rampAccel = d > 0 ? chosen : -chosen;
            // Both operands share a sign, so the time is positive: from 3 to 1 at 4, -2 / -4 = 0.5
            // s.
            rampTime = d / rampAccel;
        }
    } else {
        rampTime = 0;
    }
    rampEndHeading = std::fmod(rampTime * (rampAccel * rampTime / 2 + baseRate) + baseHeading, twoPi);
}

void AngularTrack::setHeading(double t, double h) {
    plan(t, h, rateAt(elapsed(t)), targetRate);
}

void AngularTrack::setTargetRate(double t, double r2) {
    const double dt = elapsed(t);
    plan(t, headingAt(dt), rateAt(dt), r2);
}
