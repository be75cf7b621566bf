#pragma once
// The arena game's particle textures: eight white and grey shapes on black. An effect tints its
// texture with the particles' colours and adds it onto the scene, so black adds nothing.

#include "tools/content/Canvas.h"

#include <filesystem>

class ArenaParticles {
public:
    static constexpr int textureCount = 8;
    static constexpr int textureSize = 64;
    // Under the installation; the game reads "particle%d.bmp" from here.
    static constexpr char folder[] = "WUBNovaWar/FX/Particle";

    // Texture 0 to 7: a soft glow, a four-point sparkle, a ring, a noisy puff, a hard dot, a flare
    // cross, a bubble outline and a lightning fork.
    static Canvas texture(int number);

    // Writes particle0.bmp to particle7.bmp; throws std::runtime_error on failure.
    static void write(const std::filesystem::path& installation);
};
