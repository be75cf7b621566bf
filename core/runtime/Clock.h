#pragma once
// The one process-wide time base in seconds. Updated once per idle pass; readers see the time of
// the last update while running and the held time while stopped. A fixed-step mode advances it
// by a constant per update instead of by real time.

#include <cstdint>

// Where a clock reads real time, in seconds. Clocks read realTime() unless given another source;
// the tests give one that they move by hand.
class RealTimeSource {
public:
    virtual ~RealTimeSource() = default;
    virtual double seconds() const = 0;
};

class Clock {
public:
    constexpr Clock() = default;
    virtual ~Clock() = default;

    virtual void reset(double t);
    virtual void start();
    virtual void pause();
    virtual void setTime(double t);
    virtual void update();
    virtual int isRunning() const { return m_running; }

    void setFixedStep(bool on, double step);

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

    int m_running {0};
    double m_origin {0};
    double m_held {0};
    double m_now {0};
    bool m_fixedStep {false};
    double m_step {0};
    double m_delta {0};
    const RealTimeSource* m_source {nullptr};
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
