/*
 * Makes a file name of plain ASCII characters and opens that file afresh for the trace.
 */
#include "arena_mechanics/motion/MotionTrace.h"

#include <locale>

std::string MotionTrace::fileNameFor(const std::string& entityName) {
    std::string name = entityName;
    for (char& c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '.' || c == '-';
        if (!kept) {
            c = '_';
        }
    }
    return name + "_Motion.csv";
}

MotionTrace::MotionTrace(const std::string& entityName) {
    // Set before the header goes out: a global locale with a decimal comma would split values
    // across CSV fields.
    m_file.imbue(std::locale::classic());
    m_file.open(fileNameFor(entityName), std::ios::out | std::ios::trunc);
    if (m_file.is_open()) {
        line(header);
    }
}
