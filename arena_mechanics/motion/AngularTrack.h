#pragma once
// The heading of a motion in the ground plane: its turn rate ramps from a base rate toward a
// target rate at one of two accelerations, then holds it. Read at any game time like the
// position tracks.

class AngularTrack {
public:
    // Seconds after the base time that the track is followed.
    static constexpr double maxElapsed = 1.1;
    // 2 pi as the single-precision pi doubled: headings wrap at this value.
    static const double twoPi;

    double elapsed(double t) const;
    // In (-2 pi, 2 pi): the remainder keeps the sign of the unwrapped heading.
    double headingAt(double dt) const;
    double rateAt(double dt) const;

    void setLimits(double minimumRate, double maximumRate, double far, double near);
    // Starts a ramp at t from heading h and rate r toward rate r2 (both rates clamped).
    void plan(double t, double h, double r, double r2);
    void setHeading(double t, double h);
    void setTargetRate(double t, double r2);

    double baseTime {0};
    double baseHeading {0};
    double baseRate {0};
    double targetRate {0};
    double rampTime {0};
    double rampEndHeading {0};
    double rampAccel {100};
    double accelFar {0};
    double accelNear {0};
    double minRate {-100};
    double maxRate {100};

private:
    double clampRate(double r) const;
};
