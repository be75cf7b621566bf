#pragma once
// The server's clock: today's date for the once-a-day pages and the local time of day for the
// message tables' scheduled rows, from the system clock or, for tests and demos that must cross
// midnight at will, from a file naming the day (and optionally the time).

#include <chrono>
#include <filesystem>
#include <string>

namespace siteserver {

class SiteClock {
public:
    // The local wall clock.
    SiteClock() = default;
    // The first line of clockFile, "yyyy-mm-dd" (that day at the system's time of day) or
    // "yyyy-mm-dd hh:mm:ss", read at every call so that it can change while the server runs; the
    // local wall clock when the file is missing or holds neither form of a real date and time.
    explicit SiteClock(std::filesystem::path clockFile) : m_clockFile(std::move(clockFile)) {}

    // The local date and time, to the second.
    std::chrono::local_seconds now() const;
    // Today as "yyyy-mm-dd": the form the state keeps, ordered like the dates it names.
    std::string today() const;

private:
    std::filesystem::path m_clockFile;
};

} // namespace siteserver
