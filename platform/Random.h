#pragma once
// The process-wide random generator with the 15-bit range (0..32767) the game code assumes.
// Seedable so that tests and replays see one sequence.

namespace platform {

inline constexpr int randomMax = 32767;

int random15();
void seedRandom(unsigned int seed);
// Seeds from the calendar time in seconds, or with the fixed seed a test has set.
void seedRandomFromTime();
// From now on seedRandomFromTime uses this seed (tests and replays); clearTimeSeed undoes it.
void fixTimeSeed(unsigned int seed);
void clearTimeSeed();

// A generator of the same kind with a state of its own: what draws from it on its own schedule
// (the particle effects, stepped on real time) leaves the shared sequence of the game alone.
class RandomStream {
public:
    explicit RandomStream(unsigned int seed = 1) : m_state(seed) {}
    int next();

private:
    unsigned int m_state;
};

} // namespace platform
