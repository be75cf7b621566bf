#pragma once
// The two logs in the working directory: "ErrorLog.txt" always, "myTraceFile.txt" while tracing
// is on. Each line is the local time ("%c"), " -- " and the text. Logging never throws, and every
// function here may be called from any thread (download workers log): one lock guards both files.

#include <string>

namespace platform {
class Profile;
}

// Opens both logs for appending (the trace log only when traceEnabled) and, when tracing, writes
// the session start marker. Lines logged before this go to "ErrorLog.txt" opened on demand.
void openLogs(bool traceEnabled);
// The same, with tracing on when the profile value InstallUS/TraceEnable is not 0.
void openLogs(const platform::Profile& profile);
// Writes the session end marker (when tracing) and closes both logs.
void closeLogs();

// Both write the text with the values of password-bearing URL query keys ("password", "pwd",
// "ssma", "u_pass") masked, whoever built the text.
void logError(const std::string& text);
void traceLine(const std::string& text);
bool traceEnabled();

// The text with the value of every password-bearing query key replaced by a mask
// (maskAccountInUrl).
std::string maskPasswords(const std::string& text);
