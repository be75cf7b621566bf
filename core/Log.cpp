/*
 * Appends time-stamped lines to two files kept in one shared state, whose mutex each public
 * function holds throughout. writeLine relies on that lock and ignores a null file, so a log that
 * cannot be opened drops its lines silently. The error log can open at the first error, the trace
 * log only in openLogs.
 */
#include "core/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

struct Logs {
    std::mutex mutex;
    std::FILE* errorLog {nullptr};
    std::FILE* traceLog {nullptr};
    bool tracing {false};
};

Logs& logs() {
    static Logs instance;
    return instance;
}

void writeLine(std::FILE* file, const std::string& text) {
    if (file == nullptr) {
        return;
    }
    char stamp[128];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // A result of 0 means the stamp did not fit and the buffer's content is undefined, so it is
    // emptied.
    if (std::strftime(stamp, sizeof stamp, "%c", &local) == 0) {
        stamp[0] = '\0';
    }
    std::fprintf(file, "%s -- %s\n", stamp, text.c_str());
    // Flushed line by line, so what was logged survives a crash.
    std::fflush(file);
}

} // namespace

void openLogs(bool traceEnabled) {
    Logs& l = logs();
    const std::lock_guard lock(l.mutex);
    if (l.errorLog == nullptr) {
        l.errorLog = std::fopen("ErrorLog.txt", "a");
    }
    l.tracing = traceEnabled;
    // A second call finds the file open and writes no second start marker.
    if (traceEnabled && l.traceLog == nullptr) {
        l.traceLog = std::fopen("myTraceFile.txt", "a");
        writeLine(l.traceLog, "____----======##### Start A Session #####=====----____");
    }
}

void closeLogs() {
    Logs& l = logs();
    const std::lock_guard lock(l.mutex);
    if (l.traceLog != nullptr) {
        writeLine(l.traceLog, " #####=====----____ End A Session ____----======#####");
        std::fclose(l.traceLog);
        l.traceLog = nullptr;
    }
    if (l.errorLog != nullptr) {
        std::fclose(l.errorLog);
        l.errorLog = nullptr;
    }
    l.tracing = false;
}

void logError(const std::string& text) {
    Logs& l = logs();
    const std::lock_guard lock(l.mutex);
    if (l.errorLog == nullptr) {
        l.errorLog = std::fopen("ErrorLog.txt", "a");
    }
    writeLine(l.errorLog, text);
    if (l.tracing) {
        writeLine(l.traceLog, text);
    }
}

void traceLine(const std::string& text) {
    Logs& l = logs();
    const std::lock_guard lock(l.mutex);
    if (l.tracing) {
        writeLine(l.traceLog, text);
    }
}

bool traceEnabled() {
    Logs& l = logs();
    const std::lock_guard lock(l.mutex);
    return l.tracing;
}
