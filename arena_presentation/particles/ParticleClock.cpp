/*
 * Gives steady time as nanoseconds, the unit that the reported frequency of 1'000'000'000 stands
 * for.
 */
#include "arena_presentation/particles/ParticleClock.h"

#include <chrono>

std::int64_t SteadyParticleClock::counter() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
