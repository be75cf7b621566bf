#pragma once
// The process-wide random generator with the 15-bit range (0..32767) the game code assumes.
// Seedable so that tests and replays see one sequence.

namespace platform {

inline constexpr int randomMax = 32767;

int random15();
void seedRandom(unsigned int seed);

} // namespace platform
