#pragma once
// The [MotionSettings] of the installation's game settings, read once per process by the first
// motion made: only OutputDebugData, which turns the players' motion traces on.

namespace motion_settings {

// Reads the settings file the first time it is called; later calls answer from memory.
bool outputDebugData();
// Forgets what was read, so that a test can start from another settings file.
void resetForTests();

} // namespace motion_settings
