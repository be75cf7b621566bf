/*
 * Steps one linear congruential state under a mutex, so threads share a single sequence; after the
 * first call nowSeconds has no effect.
 */
#include "online/packages/BuilderRandom.h"

#include <mutex>

namespace {

std::mutex generatorLock;
bool seeded = false;
std::uint32_t state = 1;

} // namespace

int BuilderRandom::draw(std::int64_t nowSeconds) {
    const std::lock_guard lock(generatorLock);
    if (!seeded) {
        state = static_cast<std::uint32_t>(nowSeconds * 100);
        seeded = true;
    }
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}
