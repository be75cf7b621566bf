#pragma once
// The server's calendar: today's date for the once-a-day pages, from the local clock or, for tests
// and demos that must cross midnight at will, from a file holding the date.

#include <filesystem>
#include <string>

namespace siteserver {

class SiteClock {
public:
    // The local calendar.
    SiteClock() = default;
    // The first line of dateFile ("2027-03-14"), read at every call so that it can change while
    // the server runs; the local calendar when the file is missing or holds no date.
    explicit SiteClock(std::filesystem::path dateFile) : m_dateFile(std::move(dateFile)) {}

    // Today as "yyyy-mm-dd": the form the state keeps, ordered like the dates it names.
    std::string today() const;

private:
    std::filesystem::path m_dateFile;
};

} // namespace siteserver
