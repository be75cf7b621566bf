/*
 * Turns two readings of a nanosecond counter into seconds and logs them to a file per slot. start
 * takes the first reading, stop the second, and writeSample prints whatever the latest stop
 * measured. A sample therefore belongs after its stop.
 */
#include "core/runtime/ProfileTimer.h"

#include "core/runtime/Clock.h"
#include "core/settings/Log.h"

namespace {

// realTime() counts nanoseconds.
constexpr std::int64_t counterFrequency = 1000000000;

} // namespace

ProfileTimer::ProfileTimer(int slot) {
    const std::string path = "Profiler-" + std::to_string(slot) + ".csv";
    m_file.reset(std::fopen(path.c_str(), "w+"));
    if (!m_file) {
        logError("Profiler: cannot open " + path);
    }
}

void ProfileTimer::start() {
    m_frequency = counterFrequency;
    m_highResolution = true;
    // One tick is 1e-9 s, so 2,500,000 ticks give 0.0025 s. Until start has set this factor, stop
    // yields 0.
    m_secondsPerTick = 1.0 / static_cast<double>(m_frequency);
    realTime(&m_startStamp);
    m_pending.clear();
    m_started = true;
}

double ProfileTimer::stop(const std::string& name) {
    std::int64_t now = 0;
    realTime(&now);
    m_elapsed = static_cast<double>(now - m_startStamp) * m_secondsPerTick;
    // The start stamp is kept, so a second stop without a new start adds the whole stretch again.
    m_total += m_elapsed;
    ++m_count;
    m_name = name.substr(0, maxName);
    return m_elapsed;
}

void ProfileTimer::writeSample(const std::string& text) {
    if (!m_file) {
        return;
    }
    std::fprintf(m_file.get(), "%lf,%s\n", m_elapsed, text.c_str());
    std::fputs(m_pending.c_str(), m_file.get());
    std::fputs("\n", m_file.get());
    std::fflush(m_file.get());
}
