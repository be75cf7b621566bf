#pragma once
// The error object that aborts an operation. Thrown by value and caught by reference at the
// edges of the system (start-up, the idle handler, window creation), which log and show it.

#include <cstdint>
#include <string>

class Exception {
public:
    static constexpr std::size_t maxText = 1535;
    static constexpr std::size_t maxMessage = 1023;

    // Keeps at most the first 1023 characters of the message.
    explicit Exception(const std::string& message, std::int32_t code = 0);
    // The system's text for the error number, or "Unknown error, code = 0x<hex>", then " : "
    // and the name; at most 1535 characters in all; code 0.
    static Exception fromSystemCode(const std::string& name, int systemCode);

    const std::string& text() const { return m_text; }
    std::int32_t code() const { return m_code; }
    void setCode(std::int32_t code) { m_code = code; }

private:
    Exception() = default;

    std::string m_text;
    std::int32_t m_code {0};
};

// "Error at " + source + "/" + line + ":" + text, run together: the located error text of the
// throwers. Source is the file name without folders and extension, so __FILE__ may be passed.
std::string locatedError(const std::string& source, int line, const std::string& text);
