#pragma once
// Fresh error and trace logs for one test: both files of the working folder start empty and
// tracing is on while the object lives.

#include "core/settings/Log.h"

#include "support/TempDir.h"

#include <filesystem>
#include <string>

namespace leveltest {

class LogCapture {
public:
    LogCapture() {
        closeLogs();
        std::filesystem::remove(errorLogName);
        std::filesystem::remove(traceLogName);
        openLogs(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { closeLogs(); }

    // Each log line is flushed as it is written.
    static std::string errors() { return read(errorLogName); }
    static std::string trace() { return read(traceLogName); }

    static int count(const std::string& text, const std::string& part) {
        int found = 0;
        for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
            ++found;
        }
        return found;
    }

private:
    static constexpr const char* errorLogName = "ErrorLog.txt";
    static constexpr const char* traceLogName = "myTraceFile.txt";

    static std::string read(const char* name) {
        return std::filesystem::exists(name) ? testsupport::readFile(name) : std::string();
    }
};

} // namespace leveltest
