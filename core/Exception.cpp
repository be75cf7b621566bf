/*
 * Builds error texts: a message cut to its limit, a system error number put into words with a name
 * after it, or a message behind its source position.
 */
#include "core/Exception.h"

#include <cstdio>
#include <cstring>

namespace {

// Names the system error numbers it knows; strerror answers "Unknown error N" for the rest.
std::string systemMessage(int code) {
    char buffer[256];
    // This variant of strerror_r may return a string of its own and leave buffer untouched, so
    // only the returned pointer is read.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    const std::string message = text != nullptr ? text : "";
    // Searching backwards from position 0 can match only at the start. Code 4095 becomes "Unknown
    // error, code = 0xfff".
    if (message.empty() || message.rfind("Unknown error", 0) == 0) {
        char unknown[64];
        std::snprintf(unknown, sizeof unknown, "Unknown error, code = 0x%x", static_cast<unsigned>(code));
        return unknown;
    }
    return message;
}

} // namespace

Exception::Exception(const std::string& message, std::int32_t code)
    : m_text(message.substr(0, maxMessage)), m_code(code) {}

Exception Exception::fromSystemCode(const std::string& name, int systemCode) {
    Exception e;
    e.m_text = systemMessage(systemCode);
    e.m_text += " : ";
    e.m_text += name;
    if (e.m_text.size() > maxText) {
        e.m_text.resize(maxText);
    }
    return e;
}

std::string locatedError(const std::string& source, int line, const std::string& text) {
    return "Error at " + source + "/" + std::to_string(line) + ":" + text;
}
