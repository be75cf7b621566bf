#include "core/runtime/Clock.h"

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

void Clock::reset(double t) {
    m_running = 0;
    m_held = t;
    m_now = 0;
    m_origin = 0;
}

void Clock::start() {
    if (m_running) {
        return;
    }
    m_origin = readRealTime() - m_held;
    m_running = 1;
}

void Clock::pause() {
    if (!m_running) {
        return;
    }
    m_held = m_now;
    m_running = 0;
}

void Clock::setTime(double t) {
    if (m_running) {
        m_origin = readRealTime() - t;
    } else {
        m_held = t;
    }
}

void Clock::update() {
    if (m_fixedStep) {
        m_now += m_step;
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
