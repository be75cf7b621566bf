#pragma once
// One slot of the profiler: measures the stretch between start and stop on the monotonic
// counter, keeps the sum and count of its measurements and writes samples to its own file.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class ProfileTimer {
public:
    static constexpr std::size_t maxName = 255;

    // Opens "Profiler-<slot>.csv" in the working directory, created or emptied.
    explicit ProfileTimer(int slot);

    void start();
    // Seconds since start; added to the total, the count grows by one, the name is kept (at most
    // maxName characters).
    double stop(const std::string& name);
    // Appends "<elapsed>,<text>\n", the pending text and a line end to the file, then flushes.
    void writeSample(const std::string& text);

    double elapsed() const { return m_elapsed; }
    double total() const { return m_total; }
    std::int32_t count() const { return m_count; }
    const std::string& name() const { return m_name; }
    bool started() const { return m_started; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::int64_t m_frequency {0};
    std::int64_t m_startStamp {0};
    double m_elapsed {0};
    double m_secondsPerTick {0};
    bool m_highResolution {false};
    std::string m_pending;
    std::string m_name;
    bool m_started {false};
    double m_total {0};
    std::int32_t m_count {0};
    std::unique_ptr<std::FILE, FileCloser> m_file;
};
