#pragma once
// Scenarios the headless game plays with either window: the one that draws nothing and the one on
// the screen.

namespace arenatest {

class HeadlessGame;

// A key row at harness time h: down (or up) in the window's key table and, when down, to its key
// handler, as the window system tells both.
void key(HeadlessGame& run, double h, int virtualKey, bool down);

// On a started game: Up held from 3.25 to 4.0 and Space from 3.5 to 4.2. The ship's forces change
// three times, Space fires three times, at most every third of a second, the first missile exists
// and the camera follows the ship in mode 5.
void playArrowsAndSpace(HeadlessGame& run);

} // namespace arenatest
