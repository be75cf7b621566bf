#pragma once
// The real-time counter particle effects run on, apart from the game clock: a count of ticks and
// the ticks per second. Tests give the manager one they step by hand.

#include <cstdint>

class ParticleClock {
public:
    ParticleClock() = default;
    ParticleClock(const ParticleClock&) = delete;
    ParticleClock& operator=(const ParticleClock&) = delete;
    virtual ~ParticleClock() = default;

    virtual std::int64_t counter() const = 0;
    virtual std::int64_t frequency() const = 0;
};

// The machine's steady clock in nanoseconds.
class SteadyParticleClock : public ParticleClock {
public:
    std::int64_t counter() const override;
    std::int64_t frequency() const override { return 1'000'000'000; }
};
