#pragma once
// The text of the last line of "ErrorLog.txt" in the working directory (after the time and
// " -- "), and the number of its lines, for tests that check what a failure logged.

#include <fstream>
#include <string>

namespace fixtures {

inline std::string lastErrorLogText() {
    std::ifstream in("ErrorLog.txt");
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        last = line;
    }
    const std::size_t mark = last.find(" -- ");
    return mark == std::string::npos ? last : last.substr(mark + 4);
}

inline std::size_t errorLogLineCount() {
    std::ifstream in("ErrorLog.txt");
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    return count;
}

} // namespace fixtures
