#pragma once
// The programming-check box: "Assertion Failed: <source>\<line>" with Abort, Retry and Ignore.
// Abort ends the process with exit code 0, Retry breaks into a debugger when one is attached,
// Ignore returns to the caller, which must then stay inside its bounds.

void assertionFailed(const char* sourceName, int line);
