#pragma once
// The one process-wide time base in seconds. Updated once per idle pass; readers see the time of
// the last update while running and the held time while stopped. A fixed-step mode advances it
// by a constant per update instead of by real time.

#include <cstdint>
#include <vector>

// Where a clock reads real time, in seconds. Clocks read realTime() unless given another source;
// the tests give one that they move by hand.
class RealTimeSource {
public:
    virtual ~RealTimeSource() = default;
    virtual double seconds() const = 0;
};

// Told when reset or setTime moves the clock time, so that whoever holds absolute clock times
// (pending timers) can keep their remaining delays.
class ClockJumpListener {
public:
    virtual void clockJumped(double from, double to) = 0;

protected:
    ~ClockJumpListener() = default;
};

class Clock {
public:
    // How updates advance the clock: by real time, or by a fixed step per update.
    struct Mode {
        bool fixedStep {false};
        double step {0};
        bool operator==(const Mode&) const = default;
    };

    constexpr Clock() = default;
    virtual ~Clock() = default;

    virtual void reset(double t);
    virtual void start();
    virtual void pause();
    virtual void setTime(double t);
    virtual void update();
    virtual int isRunning() const { return m_running; }

    // Also sets now to 0.
    void setFixedStep(bool on, double step);
    Mode mode() const { return {m_fixedStep, m_step}; }
    // Switches the mode keeping the clock time where it is (no jump), so that whoever changed
    // the mode can put back the one it found.
    void setMode(const Mode& mode);

    // Listeners are not owned; each must be removed before it is destroyed.
    void addJumpListener(ClockJumpListener* listener);
    void removeJumpListener(ClockJumpListener* listener);

    // The source that start, setTime and update read from now on; nullptr goes back to realTime().
    // The clock does not own it: it must outlive its use here.
    void setRealTimeSource(const RealTimeSource* source) { m_source = source; }

    // The clock time every reader uses: now while running, held while stopped.
    double time() const { return m_running ? m_now : m_held; }
    // now minus the previous now, from the last real-time update.
    double delta() const { return m_delta; }
    bool fixedStep() const { return m_fixedStep; }

private:
    double readRealTime() const;
    // The clock time at this moment, which while running on real time may be ahead of the last
    // update's.
    double currentTime() const;
    void tellJump(double from, double to) const;

    int m_running {0};
    double m_origin {0};
    double m_held {0};
    double m_now {0};
    bool m_fixedStep {false};
    double m_step {0};
    double m_delta {0};
    const RealTimeSource* m_source {nullptr};
    std::vector<ClockJumpListener*> m_jumpListeners;
};

// The process-wide clock. Constant-initialised, so it exists before any event target and is read
// at every step of every delivery without a guard.
extern constinit Clock g_clock;
inline Clock& theClock() {
    return g_clock;
}

// Real time in seconds from a monotonic source. The probe is kept for start-up's sequence; the
// monotonic source always exists here. With raw given, it receives the count in nanoseconds.
void probePerformanceCounter();
double realTime(std::int64_t* raw = nullptr);
