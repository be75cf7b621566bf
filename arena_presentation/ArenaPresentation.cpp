/*
 * Completes a table of component makers with those of the presentation. A maker that is already
 * set is kept, so a caller can replace single parts by filling them in beforehand. The table is
 * taken by value and returned, which leaves the caller's own copy unchanged. The makers are only
 * stored here; the particle and sound managers are built when the game calls theirs.
 */
#include "arena_presentation/ArenaPresentation.h"

#include "arena/game/GameSurface.h"
#include "arena/game/VGGame.h"
#include "arena_presentation/graphics/GraphicFactory.h"
#include "arena_presentation/particles/ParticleManager.h"
#include "arena_presentation/sound/SoundManager.h"

ArenaComponents withArenaPresentation(ArenaComponents table) {
    if (!table.graphic) {
        table.graphic = &makeGraphic;
    }
    if (!table.graphicHolder) {
        table.graphicHolder = &makeGraphicHolder;
    }
    if (!table.particleManager) {
        table.particleManager = [](VGGame& game) {
            // The game outlives its particle manager; its window may change while it runs.
            auto addLight = [&game](int slot, const std::string& name, const Vec3d& position,
                                    const Vec3d& colour, bool point, double range) {
                // The window is asked for at each light, not captured, so a changed window is
                // picked up and a light without a window is dropped.
                if (GameSurface* window = game.window()) {
                    window->addLight(slot, name, position, colour, point, range);
                }
            };
            return std::make_unique<ParticleManager>(game.gameFolder() + "FX\\Particle", game.settingsPath(),
                                                     std::move(addLight));
        };
    }
    if (!table.soundManager) {
        table.soundManager = [](VGGame& game) {
            // The device is opened only when the sound manager calls this function, and it is
            // handed back through the reference parameter.
            return std::make_unique<SoundManager>(
                game.gameFolder(), game, &game,
                [](bool, std::unique_ptr<platform::audio::SoundDevice>& device) {
                    device = platform::audio::SoundDevice::openDefault();
                    return 0;
                });
        };
    }
    return table;
}
