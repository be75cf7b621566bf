/*
 * Keeps time as an offset from a real-time source: while running on real time, now is the source's
 * reading minus an origin, and while stopped a held value stands in for it. start and setTime
 * choose the origin so that time goes on from the wanted value, and update refreshes what readers
 * see. Moves made by reset and setTime are told to the listeners.
 */
#include "core/runtime/Clock.h"

#include <algorithm>
#include <chrono>

void probePerformanceCounter() {}

double realTime(std::int64_t* raw) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(ticks).count();
    if (raw != nullptr) {
        *raw = ns;
    }
    return static_cast<double>(ns) * 1e-9;
}

constinit Clock g_clock;

double Clock::readRealTime() const {
    return m_source != nullptr ? m_source->seconds() : realTime();
}

double Clock::currentTime() const {
    return m_running && !m_fixedStep ? readRealTime() - m_origin : time();
}

void Clock::tellJump(double from, double to) const {
    if (from == to) {
        return;
    }
    // A listener may remove itself while being told.
    const std::vector<ClockJumpListener*> listeners = m_jumpListeners;
    for (ClockJumpListener* listener : listeners) {
        listener->clockJumped(from, to);
    }
}

void Clock::reset(double t) {
    // Must be read before the fields change, because currentTime is computed from them.
    const double from = currentTime();
    m_running = 0;
    m_held = t;
    m_now = 0;
    m_origin = 0;
    tellJump(from, t);
}

void Clock::start() {
    if (m_running) {
        return;
    }
    // With the source at 100 and 30 held, the origin becomes 70, so an update at 101 gives 31.
    m_origin = readRealTime() - m_held;
    if (m_fixedStep) {
        m_now = m_held; // steps continue from the held time
    }
    m_running = 1;
}

void Clock::pause() {
    if (!m_running) {
        return;
    }
    // Holds the last update's time, not the moment of this call, so time() does not move on
    // pausing.
    m_held = m_now;
    m_running = 0;
}

void Clock::setTime(double t) {
    const double from = currentTime();
    if (!m_running) {
        m_held = t;
    } else if (m_fixedStep) {
        m_now = t;
    } else {
        // m_now is left alone, so time() returns t only from the next update on.
        m_origin = readRealTime() - t;
    }
    tellJump(from, t);
}

void Clock::update() {
    if (m_fixedStep) {
        // A stopped clock holds its time; steps taken meanwhile would show as a jump at start.
        if (m_running) {
            m_now += m_step;
        }
        return;
    }
    const double previous = m_now;
    m_now = readRealTime() - m_origin;
    m_delta = m_now - previous;
}

void Clock::setFixedStep(bool on, double step) {
    m_fixedStep = on;
    m_step = step;
    m_now = 0;
}

void Clock::setMode(const Mode& mode) {
    if (mode == this->mode()) {
        return;
    }
    if (m_running && m_fixedStep && !mode.fixedStep) {
        m_origin = readRealTime() - m_now; // real time continues from the last step
    }
    m_fixedStep = mode.fixedStep;
    m_step = mode.step;
}

void Clock::addJumpListener(ClockJumpListener* listener) {
    if (listener != nullptr &&
        std::find(m_jumpListeners.begin(), m_jumpListeners.end(), listener) == m_jumpListeners.end()) {
        m_jumpListeners.push_back(listener);
    }
}

void Clock::removeJumpListener(ClockJumpListener* listener) {
    std::erase(m_jumpListeners, listener);
}
