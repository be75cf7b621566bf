// The game's sounds as OpenAL's wave writer records them: an effect at two volumes, the shots of a
// game and the demo's music. main chooses that writer before anything opens the device; each test
// opens the device anew, so the writer starts its file afresh, and closes it before reading what
// it wrote. The writer mixes in real time while a headless game runs faster: the games here are
// held to real time while they are heard.

#include "arena/game/Demo.h"
#include "arena/game/HeadlessGame.h"
#include "arena/game/Scenarios.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "arena_presentation/sound/Sound.h"
#include "arena_presentation/sound/SoundManager.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "hub/modules/ModuleContext.h"
#include "platform/audio/AudioContext.h"
#include "platform/audio/MediaPlayer.h"
#include "platform/audio/Mp3File.h"
#include "platform/audio/OpenAlSoundDevice.h"

#include "platform/audio/SoundFixtures.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include "platform/audio/WaveWriterCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

using namespace soundfixtures;
using arenatest::HeadlessGame;
using platform::audio::AudioContext;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using wavecapture::Instant;
using wavecapture::loudRuns;
using wavecapture::loudThreshold;
using wavecapture::outputRate;

namespace {

constexpr int space = 0x20;
// The demo's shot sound, a steady tone that no other effect of the installation carries.
constexpr double shotTone = 880;

// The device of one test: opened at its start, closed before its output is read.
class SoundOutput : public wavecapture::WaveWriterTest {
protected:
    // Plays the sound once to its end and waits until the writer has put out what followed.
    void playToEnd(Sound& sound) const {
        sound.play(false);
        EXPECT_TRUE(sound.isPlaying());
        EXPECT_TRUE(testsupport::waitUntil([&] { return !sound.isPlaying(); }));
        waitForWriterPast(std::chrono::steady_clock::now());
    }
};

double peak(const std::vector<double>& run) {
    double most = 0.0;
    for (const double value : run) {
        most = std::max(most, std::abs(value));
    }
    return most;
}

TEST_F(SoundOutput, AnEffectAtNineTenthsIsTenDecibelsBelowFullVolume) {
    TempDir dir;
    writeFile(dir.file("tone.wav"), waveFile(sine(500, 22050, 0.3, 0.8), 1, 16, 22050));
    platform::audio::OpenAlSoundDevice device;
    {
        Sound full(device, dir.file("tone.wav"));
        full.setVolume(1.0f);
        playToEnd(full);
        Sound lower(full);
        lower.setVolume(0.9f);
        playToEnd(lower);
    }

    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(peak(runs[0]), 0.8, 0.02);
    EXPECT_NEAR(peak(runs[1]) / peak(runs[0]), 0.316, 0.02);
}

std::chrono::steady_clock::duration realTime(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

// A game of the demo's first level in which only the shots and what follows from them are heard:
// its music is silent, and so is the chime of the level's first message, due at 4.5 s. edit
// changes the installation copy's settings further before the game starts.
std::unique_ptr<HeadlessGame> shotsOnlyGame(const std::function<void(IniFile&)>& edit = {}) {
    return std::make_unique<HeadlessGame>([edit](const std::filesystem::path& installation) {
        IniFile settings((installation / "WUBNovaWar" / "WUBNovaWar.ini").string());
        for (const char* key : {"BackgroundVolume", "CaptureWubMusicVolume", "MessageBitsVolume"}) {
            settings.writeString("Sounds", key, "0");
        }
        if (edit) {
            edit(settings);
        }
    });
}

// Holds Space from 3.5 s to 5.0 s of game time: five shots a third of a second apart. From 3.4 s
// the passes keep pace with real time, as the writer does, so the shots are heard apart, and
// until 5.6 s, after the last one has ended. Answers the moment the last pass ran.
Instant fireInRealTime(HeadlessGame& run) {
    run.start({"Bumble-1"});
    arenatest::key(run, 3.5, space, true);
    arenatest::key(run, 5.0, space, false);
    run.runUntil(3.4);
    const Instant paceStart = std::chrono::steady_clock::now();
    const double gameStart = theClock().time();
    while (run.game() != nullptr && theClock().time() < 5.6) {
        run.pass();
        std::this_thread::sleep_until(paceStart + realTime(theClock().time() - gameStart));
    }
    EXPECT_NE(run.game(), nullptr) << run.errors();
    return std::chrono::steady_clock::now();
}

TEST_F(SoundOutput, TheShotsOfAGameAreHeardAtTheirTone) {
    {
        auto run = shotsOnlyGame();
        waitForWriterPast(fireInRealTime(*run));
    }

    const auto runs = loudRuns(deviceOutput());
    ASSERT_FALSE(runs.empty());
    double heard = 0.0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        heard += static_cast<double>(runs[i].size()) / outputRate;
        // One copy of the 0.9-amplitude tone at volume 0.9, 10 dB down.
        EXPECT_NEAR(peak(runs[i]), 0.9 * 0.316, 0.02) << "run " << i;
        const double tone = toneEnergy(runs[i], shotTone, outputRate);
        for (const double other : {440.0, 660.0, 1100.0, 1320.0, 1760.0}) {
            EXPECT_GT(tone, 50 * toneEnergy(runs[i], other, outputRate))
                << "run " << i << " against " << other;
        }
    }
    EXPECT_NEAR(heard, 5 * 0.25, 0.06) << "five shots of a quarter second each";
}

TEST_F(SoundOutput, ShotsAtVolumeZeroAreNotHeard) {
    {
        auto run = shotsOnlyGame(
            [](IniFile& settings) { settings.writeString("Sounds", "MissileFiredVolume", "0"); });
        waitForWriterPast(fireInRealTime(*run));
    }

    EXPECT_TRUE(loudRuns(deviceOutput()).empty());
}

// Answers the demo's question for its characters with the installation's four types.
class FourTypesFactory : public EventTarget {
public:
    explicit FourTypesFactory(GlobalControl& root) : EventTarget(&root, "FourTypesFactory") {}
    void execEvent(Event& event) override {
        if (event.getId() == SelectMultipleDEDuAtFactory::id) {
            static_cast<SelectMultipleDEDuAtFactory&>(event).answers = {{"Bumble", "Bumble", "Bumble"},
                                                                        {"Clover", "Clover", "Clover"},
                                                                        {"Puddle", "Puddle", "Puddle"},
                                                                        {"Kiwi", "Kiwi", "Kiwi"}};
        }
    }
};

// The demo's script plays the second background tune at 0.7 from its first moment; the music's
// full volume is 0.3 of the player's normal one.
TEST_F(SoundOutput, TheDemoPlaysItsScriptedMusic) {
    constexpr double played = 2.0;
    constexpr double musicGain = 0.7 * SoundManager::musicVolume / platform::audio::MediaPlayer::normalVolume;
    GlobalControlComponents parts;
    parts.downloader = [](GlobalControl& root) { return std::make_unique<FourTypesFactory>(root); };
    std::optional<platform::audio::PcmData> decoded;
    {
        HeadlessGame run({}, parts);
        decoded = platform::audio::Mp3File::load(run.gameFolder() + "Sounds/Background2.mp3");
        const TempDir folder;
        const std::string settings = folder.file("Demo.ini");
        writeFile(settings, "[CLIENTINFO]\nTOGGLE_CORD=40, 152, 720, 304\n");
        ModuleContext context;
        context.root = run.root.get();
        auto demo = std::make_unique<Demo>(context, withArenaPresentation(withArenaMechanics({})));
        run.root->setActiveModule(demo.get());
        demo->createClient("Toggle", IniFile(settings), false);
        EXPECT_NE(demo->game(), nullptr) << run.errors();
        const Instant start = std::chrono::steady_clock::now();
        const double gameStart = theClock().time();
        while (demo->game() != nullptr && theClock().time() < gameStart + played &&
               run.idle->gameIdlePass()) {
            std::this_thread::sleep_until(start + realTime(theClock().time() - gameStart));
        }
        EXPECT_GE(theClock().time(), gameStart + played) << "the demo ran on";
        waitForWriterPast(std::chrono::steady_clock::now());
        EXPECT_EQ(run.errors(), "");
        run.root->setActiveModule(nullptr);
        demo.reset();
    }

    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->channels, 1);
    ASSERT_EQ(decoded->sampleRate, outputRate);
    const auto runs = loudRuns(deviceOutput());
    ASSERT_FALSE(runs.empty());
    // Heard throughout, from its first notes on.
    const std::vector<double>& music = runs.front();
    EXPECT_GT(static_cast<double>(music.size()) / outputRate, played - 0.3);
    const std::size_t compared = std::min<std::size_t>(music.size(), outputRate * 3 / 2);
    std::vector<double> original(compared);
    for (std::size_t i = 0; i < compared; ++i) {
        std::int16_t value = 0;
        std::memcpy(&value, decoded->samples.data() + 2 * i, 2);
        original[i] = value / 32768.0;
    }
    EXPECT_NEAR(rms({music.begin(), music.begin() + static_cast<std::ptrdiff_t>(compared)}) / rms(original),
                musicGain, 0.03);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wavecapture::useWaveWriter();
    // The game writes its logs into the working folder: this run's own.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(wavecapture::outputFolder().path());
    const int result = RUN_ALL_TESTS();
    std::filesystem::current_path(previous);
    return result;
}
