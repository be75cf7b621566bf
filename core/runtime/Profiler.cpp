/*
 * Wraps one timer per slot and sends each finished measurement to the debugger, to a line on the
 * screen or to the slot's file. start clears the slot's line and starts its timer; stop reads that
 * timer, updates the totals and the longest stretch, then picks the output from the flags. The
 * timers exist only if the profiler was constructed enabled, so the public methods that use them
 * test m_enabled first.
 */
#include "core/runtime/Profiler.h"

#include "core/settings/Log.h"
#include "platform/Debugger.h"
#include "platform/Profile.h"

#include <filesystem>
#include <stdexcept>

namespace {

// Where draw() puts the table.
constexpr float lineX = 2.0f;
constexpr float firstLineY = 100.0f;
constexpr float lineStep = 10.0f;
constexpr float lineSize = 10.0f;
constexpr float longestY = 276.0f;
constexpr float secondY = 287.0f;
constexpr float reportSize = 15.0f;

std::string format(const char* pattern, const std::string& name, double seconds) {
    const int length = std::snprintf(nullptr, 0, pattern, name.c_str(), seconds);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, name.c_str(), seconds);
    return text;
}

// The debugger output of the system this replaces is seen only by an attached debugger.
void debuggerLine(const std::string& text) {
    if (platform::debuggerAttached()) {
        std::fputs(text.c_str(), stderr);
    }
}

} // namespace

namespace {

Profiler*& theProfiler() {
    static Profiler* profiler = nullptr;
    return profiler;
}

} // namespace

Profiler* Profiler::current() {
    return theProfiler();
}

Profiler::Profiler(bool enabled, const std::string& summaryPath) : m_enabled(enabled) {
    // Only the first live instance registers; one made beside it leaves the pointer alone.
    if (theProfiler() == nullptr) {
        theProfiler() = this;
    }
    if (!m_enabled) {
        return;
    }
    const std::filesystem::path path(summaryPath);
    // The error code overload keeps a failed folder creation from throwing; the failure then shows
    // as a file that cannot be opened.
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    m_summary.reset(std::fopen(summaryPath.c_str(), "w+"));
    if (!m_summary) {
        logError("Profiler: cannot open " + summaryPath);
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        m_timers.push_back(std::make_unique<ProfileTimer>(slot));
    }
}

Profiler::~Profiler() {
    // An instance that never registered must not clear the pointer of the one that did.
    if (theProfiler() == this) {
        theProfiler() = nullptr;
    }
}

std::string Profiler::defaultSummaryPath() {
    return platform::Profile::defaultFolder() + "/" + summaryFileName;
}

ProfileTimer& Profiler::timer(int slot) {
    return *m_timers.at(static_cast<std::size_t>(slot));
}

bool Profiler::start(int slot) {
    if (!m_enabled || slot < 0 || slot >= slotCount) {
        return false;
    }
    timer(slot).start();
    m_slotLines[static_cast<std::size_t>(slot)].clear();
    return true;
}

double Profiler::stop(int slot, int flags, const std::string& name) {
    // Tested before the slot, so a disabled profiler returns 0 even for a negative slot instead of
    // throwing.
    if (!m_enabled) {
        return 0;
    }
    if (slot >= slotCount) {
        return -1;
    }
    if (slot < 0) {
        throw std::out_of_range("Profiler::stop: slot " + std::to_string(slot));
    }
    const double elapsed = timer(slot).stop(name);
    m_total += elapsed;
    m_totalSingle += static_cast<float>(elapsed);
    const std::string report = format("%s : %f\n", name, elapsed);
    // Slot 0 never competes for the longest stretch, though it counts in the totals. On a tie the
    // earlier text stays.
    if (elapsed > m_longest && slot > 0) {
        m_longest = elapsed;
        m_longestText = report;
    }
    auto& line = m_slotLines[static_cast<std::size_t>(slot)];
    // flagDebugger is 0 and cannot be tested as a bit, hence the comparison. After it the first
    // matching bit wins: flags 3 sets only the slot line, flags 6 only handles the sample.
    if (flags == flagDebugger) {
        debuggerLine(format("%s :%f\n", name, elapsed));
    } else if (flags & flagSlotLine) {
        line = report;
    } else if (flags & flagSample) {
        // The old value is tested, so calls 1, 6 and 11 write and those between do not.
        if (m_sampleCalls++ % sampleEvery == 0) {
            writeSlot(slot, report);
        }
    } else if (flags & flagBoth) {
        debuggerLine(format("%s :%f\n", name, elapsed));
        line = report;
    }
    return elapsed;
}

void Profiler::writeSlot(int slot, const std::string& text) {
    if (!m_enabled) {
        return;
    }
    timer(slot).writeSample(text);
}

void Profiler::draw(const DrawLine& drawLine) const {
    if (!m_enabled) {
        return;
    }
    for (int i = 0; i < slotCount; ++i) {
        const auto& text = m_slotLines[static_cast<std::size_t>(i)];
        if (!text.empty()) {
            // The row follows the slot number, so empty slots leave gaps: slot 3 is at y 130, slot
            // 15 at 250, above the longest text. Line holds a reference to the text, not a copy.
            drawLine({text, lineX, firstLineY + lineStep * static_cast<float>(i), lineSize, 255, 255, 255});
        }
    }
    drawLine({m_longestText, lineX, longestY, reportSize, 0, 0, 0});
    drawLine({m_secondText, lineX, secondY, reportSize, 255, 0, 255});
}
