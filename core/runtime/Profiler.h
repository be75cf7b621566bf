#pragma once
// Measures named stretches of code in up to 16 slots, writes samples to one file per slot and
// remembers the longest stretch; its slot lines can be drawn on the game screen.

#include "core/runtime/ProfileTimer.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Profiler {
public:
    static constexpr int slotCount = 16;
    static constexpr const char* summaryFileName = "profile.txt";

    // What stop() does with its report.
    static constexpr int flagDebugger = 0;
    static constexpr int flagSlotLine = 1;
    static constexpr int flagSample = 2;
    static constexpr int flagBoth = 4;
    // Every sampleEvery-th call with flagSample (counted over all slots) writes a sample.
    static constexpr int sampleEvery = 5;

    // One line of the on-screen table, as the text renderer is to draw it.
    struct Line {
        const std::string& text;
        float x;
        float y;
        float size;
        int red;
        int green;
        int blue;
    };
    using DrawLine = std::function<void(const Line&)>;

    // When enabled: opens the summary file (created or emptied; its folder is created) and the
    // 16 slot files "Profiler-%d.csv" in the working directory. Disabled, it touches no file.
    Profiler(bool enabled, const std::string& summaryPath);
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;
    ~Profiler();

    // The one profiler of the process (the first made that still lives), or null.
    static Profiler* current();
    // Measures and writes nothing from now on; the files stay as they are.
    void switchOff() { m_enabled = false; }

    // The summary file in the profile folder (platform::Profile::defaultFolder()).
    static std::string defaultSummaryPath();

    // False when disabled or the slot is outside 0..15.
    bool start(int slot);
    // Seconds measured; 0 when disabled, -1 for a slot above 15; a negative slot throws
    // std::out_of_range.
    double stop(int slot, int flags, const std::string& name);
    // Appends a sample line with the slot's last measurement and the text to the slot's file.
    void writeSlot(int slot, const std::string& text);
    // Hands every non-empty slot line, then the longest text and the second text, to drawLine.
    void draw(const DrawLine& drawLine) const;

    bool enabled() const { return m_enabled; }
    double longest() const { return m_longest; }
    const std::string& longestText() const { return m_longestText; }
    const std::string& slotLine(int slot) const { return m_slotLines.at(static_cast<std::size_t>(slot)); }
    double total() const { return m_total; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    ProfileTimer& timer(int slot);

    double m_total {0};
    float m_totalSingle {0};
    double m_longest {0};
    bool m_enabled {false};
    std::array<std::string, slotCount> m_slotLines;
    std::string m_longestText;
    std::string m_secondText;
    std::vector<std::unique_ptr<ProfileTimer>> m_timers;
    std::unique_ptr<std::FILE, FileCloser> m_summary;
    int m_sampleCalls {0};
};
