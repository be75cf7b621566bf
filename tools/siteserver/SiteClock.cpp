#include "tools/siteserver/SiteClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace siteserver {

namespace {

// "yyyy-mm-dd" and nothing else: a date written by hand with a slip is not taken for another day.
bool isDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return true;
}

std::string localToday() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date;
}

} // namespace

std::string SiteClock::today() const {
    if (!m_dateFile.empty()) {
        std::ifstream in(m_dateFile);
        std::string line;
        if (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
                line.pop_back();
            }
            if (isDate(line)) {
                return line;
            }
        }
    }
    return localToday();
}

} // namespace siteserver
