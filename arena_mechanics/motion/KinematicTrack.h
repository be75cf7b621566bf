#pragma once
// One axis of a motion: a closed-form curve of constant acceleration from a base time, read at
// any game time. Nothing is integrated: every change re-bases the curve where it stands.

class KinematicTrack {
public:
    // Seconds after the base time that the curve is followed; later times read its end.
    static constexpr double maxElapsed = 2.5;

    KinematicTrack(double lower, double upper) : lo(lower), hi(upper) {}

    // t - baseTime, clamped to [0, maxElapsed].
    double elapsed(double t) const;
    // Clamped to [lo, hi]; the velocity is not.
    double positionAt(double dt) const;
    double velocityAt(double dt) const { return baseVel + accel * dt; }

    void reset(double t, double x, double v, double a);
    void setAccel(double t, double a);
    void setVelocity(double t, double v);
    void stop(double t);
    // Ignored for a position outside [lo, hi].
    void setPosition(double t, double x);

    double basePos {0};
    double baseTime {0};
    double baseVel {0};
    double accel {0};
    double lo {0};
    double hi {0};
};
