#pragma once
// What the particle tests share: a clock stepped by hand, definitions made from key and value
// pairs as an effect file would give them, and the lights the effects ask the window for.

#include "arena_presentation/particles/ParticleClock.h"
#include "arena_presentation/particles/ParticleEffectDefinition.h"
#include "arena_presentation/particles/ParticleShared.h"

#include <string>
#include <utility>
#include <vector>

namespace particletest {

// Counts microseconds; advance() moves it on.
class ManualClock : public ParticleClock {
public:
    std::int64_t counter() const override { return m_now; }
    std::int64_t frequency() const override { return 1'000'000; }
    void advance(double seconds) { m_now += static_cast<std::int64_t>(seconds * 1'000'000.0 + 0.5); }
    // One simulation step's worth of time, a hair more so that the backlog passes 1.0.
    void advanceSteps(int steps) { advance(steps / 45.0 + 1e-6); }

private:
    std::int64_t m_now {1'000'000};
};

struct LightCall {
    int slot {0};
    std::string name;
    Vec3d position;
    Vec3d colour;
    bool point {false};
    double range {0};
};

inline ParticleEffectDefinition definitionOf(const std::vector<std::pair<std::string, std::string>>& values) {
    ParticleEffectDefinition d;
    for (const auto& [key, value] : values) {
        applyParticleEffectValue(d, key, value);
    }
    d.loaded = true;
    return d;
}

// Shared state on the manual clock, recording every light it is asked for.
struct SharedWithLights {
    SharedWithLights() {
        shared.clock = &clock;
        shared.addLight = [this](int slot, const std::string& name, const Vec3d& position,
                                 const Vec3d& colour, bool point, double range) {
            lights.push_back({slot, name, position, colour, point, range});
        };
    }
    ManualClock clock;
    ParticleShared shared;
    std::vector<LightCall> lights;
};

} // namespace particletest
