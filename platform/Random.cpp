#include "platform/Random.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

namespace {

// A linear congruential generator: cheap, deterministic for a seed, and the upper bits give the
// 15-bit values. The state is atomic so download workers may draw numbers too.
std::atomic<std::uint32_t> state {1};
std::optional<unsigned int> fixedTimeSeed;

} // namespace

int random15() {
    std::uint32_t current = state.load(std::memory_order_relaxed);
    std::uint32_t next = 0;
    do {
        next = current * 214013u + 2531011u;
    } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7fffu);
}

int RandomStream::next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7fffu);
}

void seedRandom(unsigned int seed) {
    state.store(seed, std::memory_order_relaxed);
}

void seedRandomFromTime() {
    seedRandom(fixedTimeSeed ? *fixedTimeSeed : static_cast<unsigned int>(std::time(nullptr)));
}

void fixTimeSeed(unsigned int seed) {
    fixedTimeSeed = seed;
}

void clearTimeSeed() {
    fixedTimeSeed.reset();
}

} // namespace platform
