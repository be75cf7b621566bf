/*
 * Keeps two append-mode log files behind one process-wide state object and its mutex. Text is
 * masked first and then written under the lock; an error line also goes to the trace log while
 * tracing is on. The error log reopens on demand, even after closeLogs, whereas the trace log is
 * opened only by openLogs. Exceptions are swallowed, so a line that fails is lost rather than
 * troubling the caller.
 */
#include "core/settings/Log.h"

#include "core/web/AccountMask.h"
#include "platform/Profile.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

constexpr const char* errorLogName = "ErrorLog.txt";
constexpr const char* traceLogName = "myTraceFile.txt";
constexpr const char* sessionStart = "____----======##### Start A Session #####=====----____";
constexpr const char* sessionEnd = " #####=====----____ End A Session ____----======#####";

// Append, and not inherited by the programs we start.
constexpr const char* appendMode = "ae";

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

// Callers hold the mutex. A null file, left by a failed fopen, drops the line quietly.
void writeLine(std::FILE* file, const std::string& text) {
    if (file == nullptr) {
        return;
    }
    char stamp[128];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // strftime leaves the buffer contents unspecified when it returns 0.
    if (std::strftime(stamp, sizeof stamp, "%c", &local) == 0) {
        stamp[0] = '\0';
    }
    std::fputs(stamp, file);
    std::fputs(" -- ", file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    // Flushed after each line so that what was logged survives a crash of the process.
    std::fflush(file);
}

void closeTraceLog(Logs& l) {
    if (l.traceLog != nullptr) {
        writeLine(l.traceLog, sessionEnd);
        std::fclose(l.traceLog);
        l.traceLog = nullptr;
    }
    // Cleared even when no file was open, since tracing stays on after a failed open.
    l.tracing = false;
}

} // namespace

std::string maskPasswords(const std::string& text) {
    return maskAccountInUrl(text);
}

void openLogs(bool traceEnabled) {
    try {
        Logs& l = logs();
        const std::lock_guard lock(l.mutex);
        if (l.errorLog == nullptr) {
            l.errorLog = std::fopen(errorLogName, appendMode);
        }
        if (!traceEnabled) {
            closeTraceLog(l);
            return;
        }
        l.tracing = true;
        // A repeated call while tracing keeps the open file and adds no second start marker; after
        // a failed open it tries again.
        if (l.traceLog == nullptr) {
            l.traceLog = std::fopen(traceLogName, appendMode);
            writeLine(l.traceLog, sessionStart);
        }
    } catch (...) {
        // Logging never throws.
    }
}

void openLogs(const platform::Profile& profile) {
    bool tracing = false;
    try {
        tracing = profile.readInt(platform::Profile::installUS, "TraceEnable", 0) != 0;
    } catch (...) {
        // An unreadable profile leaves tracing off.
    }
    openLogs(tracing);
}

void closeLogs() {
    try {
        Logs& l = logs();
        const std::lock_guard lock(l.mutex);
        closeTraceLog(l);
        if (l.errorLog != nullptr) {
            std::fclose(l.errorLog);
            l.errorLog = nullptr;
        }
    } catch (...) {
    }
}

void logError(const std::string& text) {
    try {
        const std::string line = maskPasswords(text);
        Logs& l = logs();
        const std::lock_guard lock(l.mutex);
        if (l.errorLog == nullptr) {
            l.errorLog = std::fopen(errorLogName, appendMode);
        }
        writeLine(l.errorLog, line);
        if (l.tracing) {
            writeLine(l.traceLog, line);
        }
    } catch (...) {
    }
}

void traceLine(const std::string& text) {
    try {
        Logs& l = logs();
        // traceEnabled takes and releases the mutex itself; calling it with the lock held would
        // deadlock, as std::mutex is not recursive. The flag is tested again below because
        // closeLogs may run in between.
        if (!traceEnabled()) {
            return;
        }
        const std::string line = maskPasswords(text);
        const std::lock_guard lock(l.mutex);
        if (l.tracing) {
            writeLine(l.traceLog, line);
        }
    } catch (...) {
    }
}

bool traceEnabled() {
    try {
        Logs& l = logs();
        const std::lock_guard lock(l.mutex);
        return l.tracing;
    } catch (...) {
        return false;
    }
}
