#pragma once
// One particle effect as its file describes it: the 35 values of the "KEY = value" lines, and the
// two fields a running system's copy adds (its light and its effect id).

#include "core/math/Vec3d.h"

#include <string>

struct ParticleEffectDefinition {
    // Capacity of a system; a file asking for more gets this many.
    static constexpr int maxParticles = 256;
    // The texture name is kept to this many characters.
    static constexpr std::size_t maxTextureName = 95;

    bool loaded {false};

    int INITIAL_PARTICLES {0};
    int MAX_PARTICLES {0};
    int SYSTEM_LIFE {0};
    int PARTICLE_LIFE {0};
    float ADD_FREQ {0};
    float START_DELAY {0};
    float SPIN_ACCELERATION {0};
    float LIGHT_RANGE {0};
    float LIGHT_BRIGHTNESS {0};
    bool RAND_2D_ANGLE_ON {false};
    bool SPHERE_RESTRICT_ON {false};
    bool TRACKING_MOVES_PARTICLES {false};
    bool GROUND_REBOUND_ON {false};
    bool USE_LIGHT {false};
    int LINE_SPRITE_ON {0};
    Vec3d SYSTEM_POSPLUS;
    Vec3d POS_POS_MIN, POS_POS_MAX;
    Vec3d POS_VEL_MIN, POS_VEL_MAX;
    Vec3d POS_ACC_MIN, POS_ACC_MAX;
    Vec3d COL_POS_MIN, COL_POS_MAX;
    Vec3d COL_VEL_MIN, COL_VEL_MAX;
    Vec3d COL_ACC_MIN, COL_ACC_MAX;
    float SIZ_POS_MIN {0}, SIZ_POS_MAX {0};
    float SIZ_VEL_MIN {0}, SIZ_VEL_MAX {0};
    float SIZ_ACC_MIN {0}, SIZ_ACC_MAX {0};
    std::string TEXTURE;

    // A running copy's particle light (0 to 5), or -1; and the effect it runs.
    int lightSlot {-1};
    int effectId {0};
};

// Reads one effect file. A file that cannot be opened gives a definition that is not loaded.
// Lines whose first word begins with "/" or ";" are comments; "=" between key and value may be
// left out; keys compare exactly; a last line without a line break is not applied.
ParticleEffectDefinition readParticleEffect(const std::string& path);

// Applies one "KEY value" pair as the file reader does; false when the key is not one of the 35.
bool applyParticleEffectValue(ParticleEffectDefinition& definition, const std::string& key,
                              const std::string& value);
