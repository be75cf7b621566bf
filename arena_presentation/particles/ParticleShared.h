#pragma once
// What the running effects of one manager share: the six particle lights, the texture restore
// that the first draw does once, the clock they step on and the window their lights go to.

#include "core/math/Vec3d.h"
#include "platform/Random.h"

#include <array>
#include <functional>
#include <string>

class ParticleClock;
class TextureManager;

struct ParticleShared {
    static constexpr int lightCount = 6;
    // Particle light k is the game window's light slot firstLightSlot + k.
    static constexpr int firstLightSlot = 8;

    // Makes or updates a light of the game window: slot, name, position, colour, point, range.
    using LightSink = std::function<void(int, const std::string&, const Vec3d&, const Vec3d&, bool, double)>;

    std::array<bool, lightCount> lightInUse {};
    bool texturesRestored {false};
    TextureManager* textures {nullptr};
    const ParticleClock* clock {nullptr};
    LightSink addLight;
    // The effects' own random numbers: they are drawn on real time, which must not change the
    // numbers the game's rules draw.
    platform::RandomStream random;

    // The first free light, marked in use; -1 when all six are taken.
    int takeLight();
    void freeLight(int slot);
};
