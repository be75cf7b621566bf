/*
 * Builds the texts that exceptions carry, either from a caller's message or from a system error
 * number, and cuts them to a fixed length. locatedError only makes a string; its callers wrap it
 * in an Exception.
 */
#include "core/settings/Exception.h"

#include "core/settings/TextLimit.h"

#include <cstdio>
#include <cstring>

namespace {

// Names the system error numbers it knows; strerror answers "Unknown error N" for the rest.
std::string systemMessage(int code) {
    char buffer[256];
    // This form of strerror_r may return a string of its own and leave the buffer untouched, so
    // only the returned pointer is read.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    const std::string message = text != nullptr ? text : "";
    if (message.empty() || message.rfind("Unknown error", 0) == 0) {
        char unknown[64];
        std::snprintf(unknown, sizeof unknown, "Unknown error, code = 0x%x", static_cast<unsigned>(code));
        return unknown;
    }
    return message;
}

} // namespace

Exception::Exception(const std::string& message, std::int32_t code)
    : m_text(cutToLength(message, maxMessage)), m_code(code) {}

Exception Exception::fromSystemCode(const std::string& name, int systemCode) {
    Exception e;
    // The system's text comes first, so a cut takes the end of the name.
    e.m_text = cutToLength(systemMessage(systemCode) + " : " + name, maxText);
    return e;
}

std::string locatedError(const std::string& source, int line, const std::string& text) {
    std::string name = source;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    // "core/Clock.cpp" becomes "Clock"; a name whose only dot comes first, such as ".cpp", stays
    // whole instead of becoming empty.
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return "Error at " + name + "/" + std::to_string(line) + ":" + text;
}
