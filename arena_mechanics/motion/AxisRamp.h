#pragma once
// One axis of a sliding text: the value moves linearly from a start value toward a target at a
// constant speed and then rests there, clamped to a range. Read lazily at any game time.

class AxisRamp {
public:
    // Seconds after the start time that the ramp is followed; later times read its value then.
    static constexpr double maxElapsed = 1.5;
    static constexpr double initialSpeed = 100.0;

    AxisRamp(double lower, double upper) : lo(lower), hi(upper) {}

    // t - startTime, clamped to [0, maxElapsed].
    double elapsed(double t) const;
    // The value e seconds after the start, clamped to [lo, hi].
    double valueAt(double e) const;

    // Starts at t from `from` toward `to` at the magnitude of s, signed toward the target. A zero
    // speed with a distance to go never arrives (infinite duration) and holds `from`.
    void set(double t, double from, double to, double s);
    void init(double t, double from, double to);
    // The three below restart from the value at t.
    void rebase(double t);
    void retarget(double t, double to);
    void respeed(double t, double s);
    // Puts the value at x and stops there, keeping the speed; ignored for x outside [lo, hi].
    void snap(double t, double x);

    // Signed units per second.
    double speed() const { return m_speed; }

    double startTime {0};
    double startValue {0};
    double target {0};
    double lo {0};
    double hi {0};
    // Seconds from startTime until the target is reached.
    double duration {0};

private:
    double valueNow(double t) const { return valueAt(elapsed(t)); }

    double m_speed {initialSpeed};
};
