// With no audio device a game still loads its sounds and plays on, silently and without errors.
// main names a driver that does not exist before anything opens the device.

#include "arena/game/HeadlessGame.h"
#include "arena/game/Scenarios.h"
#include "arena/game/VGGame.h"
#include "arena_presentation/sound/SoundManager.h"
#include "core/runtime/Clock.h"
#include "platform/audio/AudioContext.h"
#include "platform/audio/MediaPlayer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using arenatest::HeadlessGame;
using platform::audio::AudioContext;

namespace {

constexpr int space = 0x20;

TEST(GameSoundWithoutDevice, AGameFiringForThirtySecondsRunsSilentlyWithoutErrors) {
    ASSERT_FALSE(AudioContext::shared().available());
    HeadlessGame run;
    run.start({"Bumble-1"});
    auto* sound = dynamic_cast<SoundManager*>(run.game()->soundManager());
    ASSERT_NE(sound, nullptr);
    for (int effect = 0; effect < SoundManager::effectCount; ++effect) {
        EXPECT_NE(sound->effect(static_cast<SoundManager::Effect>(effect)), nullptr) << effect;
    }
    int players = 0;
    for (const SoundManager::MusicEntry& music : sound->music()) {
        if (music.kind == 1) {
            ++players;
            EXPECT_FALSE(sound->musicPlayer(music.index)->isPlaying()) << music.path;
        }
    }
    EXPECT_EQ(players, 2) << "the background and the capture music";

    arenatest::key(run, 3.5, space, true);
    std::size_t mostCopies = 0;
    while (run.game() != nullptr && theClock().time() < 30.0) {
        run.pass();
        if (run.game() != nullptr) {
            const auto* manager = dynamic_cast<SoundManager*>(run.game()->soundManager());
            mostCopies = std::max(mostCopies, manager->playing().size());
        }
    }
    EXPECT_GT(mostCopies, 0u) << "the shots asked for their sound";
    EXPECT_EQ(run.errors(), "");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // The game writes its logs into the working folder: this run's own.
    const testsupport::TempDir folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const int result = RUN_ALL_TESTS();
    std::filesystem::current_path(previous);
    return result;
}
