#pragma once
// The two logs in the working directory: "ErrorLog.txt" always, "myTraceFile.txt" while tracing
// is on. Each line is the local time ("%c"), " -- " and the text. Logging never throws.

#include <string>

// Opens both logs for appending (the trace log only when traceEnabled) and, when tracing, writes
// the session start marker. Lines logged before this go to "ErrorLog.txt" opened on demand.
void openLogs(bool traceEnabled);
// Writes the session end marker (when tracing) and closes both logs.
void closeLogs();

void logError(const std::string& text);
void traceLine(const std::string& text);
bool traceEnabled();
