// The game's sound manager on a recording device: which event plays which effect, the cap on
// copies and the sweep, the demo's volumes, music added and played, and every way its set-up
// can fail.

#include "arena_presentation/sound/SoundManager.h"

#include "RecordingSoundDevice.h"
#include "arena/level/LogCapture.h"
#include "arena/world/ArenaWorldFixture.h"
#include "arena/world/Player.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "platform/audio/MediaPlayer.h"
#include "platform/audio/SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

using soundtest::RecordingSoundDevice;
namespace fx = soundfixtures;

// The effects, each a short tone of its own file.
constexpr const char* effectFiles[] = {
    "MissileFired",   "MissileHitWubNoWin", "MissileHitWubWin", "CockpitAddWub",     "MissileHitObstacle",
    "MeBumpObstacle", "MeBumpWub",          "MeCaptureWub",     "MeBumpWorldBorder", "WubReleased",
    "XplodeWeapon",   "LaserShot",          "MachineGun",       "Electric",          "Nitro",
    "Shield",         "HomingMissile",      "brakes",           "messageBits"};

// A test uses one of two managers: make() builds one that stands beside the game and is held here,
// while makeInGame() builds one the game owns and sends its own events to. Both read the settings
// file and the sound folder that SetUp writes, so a test changes settings or files before it calls
// either.
class SoundManagerTest : public ArenaWorldFixture {
protected:
    void SetUp() override {
        ArenaWorldFixture::SetUp();
        gameFolder = (folder.path() / "WUBNovaWar").string() + "/";
        std::filesystem::create_directories(folder.path() / "WUBNovaWar" / "Sounds");
        IniFile settings(gameFolder + "WUBNovaWar.ini");
        settings.writeString("Sounds", "Dir", "Sounds");
        for (std::size_t i = 0; i < std::size(effectFiles); ++i) {
            const std::string name = std::string(effectFiles[i]) + ".wav";
            // Each tone is 10 ms longer than the one before, from 0.01 s for the first to 0.19 s
            // for the nineteenth, so no two files are alike. The effect's name serves both as the
            // settings key and as the file name.
            testsupport::writeFile(
                folder.path() / "WUBNovaWar" / "Sounds" / name,
                fx::waveFile(fx::sine(300, 22050, 0.01 * static_cast<double>(i + 1), 0.5), 1, 16, 22050));
            settings.writeString("Sounds", effectFiles[i], name);
        }
        settings.writeString("Sounds", "MachineGunVolume", "0.9");
        settings.writeString("Sounds", "brakesVolume", "0.7");
    }
    // The manager holds a reference to the game, so it has to go before the base class takes the
    // game down.
    void TearDown() override {
        manager.reset();
        ArenaWorldFixture::TearDown();
    }
    // Opens the file anew on each call, so a value written through the temporary must reach the
    // file for the manager, which is given only the folder, to find it.
    IniFile settings() const { return IniFile(gameFolder + "WUBNovaWar.ini"); }

    // Any earlier manager is destroyed first, as emplace does. The new one takes ownership of the
    // recording device, and the raw pointer kept in device is good only as long as that manager
    // lives. The chosen step, if there is one, fails inside the constructor.
    SoundManager& make(RecordingSoundDevice::Step failing = RecordingSoundDevice::Step::None) {
        manager.emplace(
            gameFolder, *game, game.get(),
            [this, failing](bool viaComponentObject, std::unique_ptr<platform::audio::SoundDevice>& made) {
                askedForComponentObject = viaComponentObject;
                auto recording = std::make_unique<RecordingSoundDevice>(failing);
                device = recording.get();
                made = std::move(recording);
                return 0;
            });
        return *manager;
    }
    // The game's own sound manager, on a recording device: the one the events' routes reach.
    SoundManager& makeInGame() {
        ArenaComponents parts;
        parts.soundManager = [this](VGGame& owner) {
            return std::make_unique<SoundManager>(
                gameFolder, owner, &owner,
                [this](bool viaComponentObject, std::unique_ptr<platform::audio::SoundDevice>& made) {
                    askedForComponentObject = viaComponentObject;
                    auto recording = std::make_unique<RecordingSoundDevice>();
                    device = recording.get();
                    made = std::move(recording);
                    return 0;
                });
        };
        remakeGame(parts);
        inGame = dynamic_cast<SoundManager*>(game->soundManager());
        return *inGame;
    }
    // The effect each playing copy is a copy of, by the reader they share.
    std::vector<int> playingEffects() const {
        const SoundManager& sounds = inGame != nullptr ? *inGame : *manager;
        std::vector<int> effects;
        for (const auto& copy : sounds.playing()) {
            for (int e = 0; e < SoundManager::effectCount; ++e) {
                const Sound* effect = sounds.effect(static_cast<SoundManager::Effect>(e));
                if (effect != nullptr && effect->reader().lock() == copy->reader().lock()) {
                    effects.push_back(e);
                }
            }
        }
        return effects;
    }
    // Looks only at the manager from make(), and the effect must have loaded, since an empty slot
    // gives a null pointer.
    long volumeOf(SoundManager::Effect effect) const { return manager->effect(effect)->buffer()->volume(); }

    std::string gameFolder;
    std::optional<SoundManager> manager;
    // Not owned; null until makeInGame() is called, and that is how playingEffects() chooses
    // between the two managers.
    SoundManager* inGame {nullptr};
    // Not owned: it points at the device made last, which belongs to its manager.
    RecordingSoundDevice* device {nullptr};
    bool askedForComponentObject {false};
    leveltest::LogCapture logs;
};

TEST_F(SoundManagerTest, EachSoundKindPlaysItsEffectAndOthersNothing) {
    SoundManager& sounds = makeInGame();
    struct Kind {
        int kind;
        int effect; // -1: nothing
    };
    // Kinds 0 and 15 have no effect of their own and must leave the playing list empty.
    for (const Kind& k :
         {Kind {0, -1}, Kind {1, SoundManager::MeBumpObstacle}, Kind {3, SoundManager::MeBumpWorldBorder},
          Kind {4, SoundManager::MeCaptureWub}, Kind {7, SoundManager::MachineGun},
          Kind {8, SoundManager::LaserShot}, Kind {10, SoundManager::Shield}, Kind {11, SoundManager::Nitro},
          Kind {14, SoundManager::messageBits}, Kind {15, -1}}) {
        SCOPED_TRACE(k.kind);
        // Handed to the manager itself, as the collision pass and the world do, it is both the
        // event's receiver and its target: one copy all the same.
        SoundEv event(k.kind);
        game->deliverTo(&sounds, event);
        EXPECT_EQ(playingEffects(), k.effect < 0 ? std::vector<int> {} : std::vector<int> {k.effect});
        // Ending the sounds only clears their playing flags. The sweep then takes the copies off
        // the list, so the next kind starts from an empty one and never meets the cap.
        device->endAll();
        sounds.sweep();
    }
    // Shots and captures come through the game, which hands them to their receivers once.
    MissileReleasedEv fired;
    game->execEvent(fired);
    WonWubCockPitEv won;
    game->execEvent(won);
    // No sweep runs between the two events, so both copies are still listed, in the order they
    // were started.
    EXPECT_EQ(playingEffects(), (std::vector<int> {SoundManager::MissileFired, SoundManager::CockpitAddWub}));
    EXPECT_EQ(device->cooperativeLevel, platform::audio::SoundDevice::priorityLevel);
    EXPECT_EQ(device->primaryFormat.samplesPerSec, 22050U);
    EXPECT_EQ(device->primaryFormat.channels, 2);
}

TEST_F(SoundManagerTest, TheCapDropsCopiesUntilTheSweepAfterTheyEnd) {
    // Written before the manager is made, so that the new manager finds the cap in the file.
    settings().writeString("Sounds", "maxConcurrentSounds", "2");
    SoundManager& sounds = makeInGame();
    // Three shots against a cap of two: the first two get a copy, and the third is dropped, not
    // put off until later.
    const auto burst = [this] {
        for (int i = 0; i < 3; ++i) {
            MissileReleasedEv fired;
            game->execEvent(fired);
        }
    };
    burst();
    EXPECT_EQ(sounds.playing().size(), 2U);
    EXPECT_EQ(device->playingCount(), 2);
    device->endAll();
    // The device is silent by now, but the two ended copies still fill the list, so all three of
    // these shots are dropped.
    burst();
    EXPECT_EQ(sounds.playing().size(), 2U) << "ended copies count until the sweep";
    // The update event brings on the sweep that makes room again, here handed straight to the
    // manager.
    SoundManagerUpdateEv update;
    sounds.execEvent(update);
    EXPECT_TRUE(sounds.playing().empty());
    burst();
    EXPECT_EQ(sounds.playing().size(), 2U) << "a new burst plays two again";
}

TEST_F(SoundManagerTest, ADemoGamePlaysAllButTwoEffectsAtTheDemoVolume) {
    settings().writeString("Sounds", "DemoSoundVolume", "0.2");
    // Set before the manager is made, because the volumes checked below are those its effects have
    // as soon as it is built.
    game->setDemo(true);
    make();
    // A setting v becomes (v - 1) * 10000, so 0.2 gives -8000. The demo volume overrides the 0.9
    // set for MachineGun, while brakes keeps its own 0.7, which is -3000, and messageBits stays at
    // 0, full volume.
    EXPECT_EQ(volumeOf(SoundManager::MachineGun), -8000);
    EXPECT_EQ(volumeOf(SoundManager::MissileFired), -8000);
    EXPECT_EQ(volumeOf(SoundManager::brakes), -3000);
    EXPECT_EQ(volumeOf(SoundManager::messageBits), 0);
    game->setDemo(false);
    manager.reset();
    make();
    // Outside a demo the effect's own 0.9 counts again: (0.9 - 1) * 10000 = -1000.
    EXPECT_EQ(volumeOf(SoundManager::MachineGun), -1000);
}

TEST_F(SoundManagerTest, AHitSoundsByWhatWasHit) {
    SoundManager& sounds = makeInGame();
    Player player("Player1", Player::local, {});
    Entity& ship = add({.name = "ship", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    // Adds an entity and gives it its owner and player by event, as either of them may be null.
    // The health is the other thing that decides the sound.
    const auto ownedBy = [&](const std::string& name, Entity* owner, Player* who, int health) -> Entity& {
        Entity& entity =
            add({.name = name, .position = {static_cast<double>(health), 0, 50}, .health = health});
        OwnerSetEv set;
        set.owner = owner;
        set.player = who;
        entity.execEvent(set);
        return entity;
    };
    // Health 11 and 10 lie on either side of the limit: at 10 the hit sounds as a win, at 11 not
    // yet. A player without an owning entity is enough to count as owned, while the rock has
    // neither and sounds as an obstacle, whatever its health.
    ownedBy("strong", &ship, &player, 11);
    ownedBy("weak", &ship, &player, 10);
    ownedBy("players", nullptr, &player, 11);
    ownedBy("rock", nullptr, nullptr, 11);
    struct Hit {
        const char* name;
        int effect;
    };
    for (const Hit& hit :
         {Hit {"strong", SoundManager::MissileHitWubNoWin}, Hit {"weak", SoundManager::MissileHitWubWin},
          Hit {"players", SoundManager::MissileHitWubNoWin}, Hit {"ROCK", SoundManager::MissileHitObstacle},
          Hit {"nobody", -1}}) {
        SCOPED_TRACE(hit.name);
        // The event names what was hit and carries no pointer to it, so the entity is looked up by
        // name. "ROCK" finds "rock", so case does not matter, and "nobody" finds nothing and plays
        // nothing.
        MissileHitEv event("missile", nullptr, nullptr, 0, Vec3d(), hit.name, false, false);
        game->execEvent(event);
        EXPECT_EQ(playingEffects(), hit.effect < 0 ? std::vector<int> {} : std::vector<int> {hit.effect});
        device->endAll();
        sounds.sweep();
    }
    // Of the five hits only the one on "nobody" fails its lookup, so the message is traced once.
    EXPECT_EQ(leveltest::LogCapture::count(logs.trace(), "no ett return."), 1);
}

TEST_F(SoundManagerTest, MissingAndUnreadableEffectsLeaveTheirSlotsEmpty) {
    // Two ways for an effect to fail: Nitro names a file that does not exist, and Shield has a
    // file whose content is no wave. Neither may stop the manager from being built or keep the
    // other effects from loading.
    settings().writeString("Sounds", "Nitro", "gone.wav");
    testsupport::writeFile(folder.path() / "WUBNovaWar" / "Sounds" / "Shield.wav", "not a wave file");
    SoundManager& sounds = make();
    EXPECT_EQ(sounds.effect(SoundManager::Nitro), nullptr);
    EXPECT_EQ(sounds.effect(SoundManager::Shield), nullptr);
    EXPECT_NE(sounds.effect(SoundManager::Electric), nullptr);
    // The folder and the file name are joined with a backslash in the message, though the game
    // folder itself ends in a slash.
    const std::string missing = "couldn't find the sound file to load: " + gameFolder + "Sounds\\gone.wav";
    EXPECT_EQ(leveltest::LogCapture::count(logs.errors(), missing), 2) << "once more while tracing";
    EXPECT_NE(logs.errors().find("Sound/49"), std::string::npos);
    // Kind 11 is Nitro, whose slot is empty: the event must pass without a copy being made.
    SoundEv nitro(11);
    sounds.execEvent(nitro);
    EXPECT_TRUE(sounds.playing().empty());
}

TEST_F(SoundManagerTest, MusicIsAddedOncePlayedAndFoundByName) {
    // A real MP3 is copied from the demo's folder, since the media player needs one it can open;
    // the wave files can be generated.
    std::filesystem::copy_file(std::filesystem::path(DEDU_DEMO_DIR) / "WUBNovaWar" / "Sounds" /
                                   "CaptureWub.mp3",
                               folder.path() / "WUBNovaWar" / "Sounds" / "Tune.mp3");
    testsupport::writeFile(folder.path() / "WUBNovaWar" / "Sounds" / "Loop.wav",
                           fx::waveFile(fx::sine(200, 22050, 0.2, 0.5), 2, 16, 22050));
    testsupport::writeFile(folder.path() / "WUBNovaWar" / "Sounds" / "a.ogg", "OggS");
    SoundManager& sounds = make();
    // The id starts at 42, a number the manager would not give out here, so an event that comes
    // back with 42 was refused and left as it was.
    const auto add = [&sounds](const std::string& name) {
        AddMusicEv event(name, 42);
        sounds.execEvent(event);
        return event.musicId;
    };
    EXPECT_EQ(add("Loop.wav"), 0);
    EXPECT_EQ(add("LOOP.WAV"), 0) << "the same file is the same music";
    EXPECT_EQ(add("Tune.mp3"), 1);
    EXPECT_EQ(add("a.ogg"), 42) << "neither WAV nor MP3";
    EXPECT_EQ(add("none.mp3"), 42);
    // No file is written outside the sound folder, and a name that climbs out of it gets no id.
    EXPECT_EQ(add("..\\..\\outside.wav"), 42);
    // With its ending the name is 264 characters long, and it too is refused without an error
    // being thrown.
    EXPECT_EQ(add(std::string(260, 'x') + ".wav"), 42);
    // Two entries after seven requests: neither the repeated name nor the refused ones took a
    // place. The ids run over both sorts of music, but waves and players are each counted from 0,
    // so the MP3 with id 1 is musicPlayer(0).
    ASSERT_EQ(sounds.music().size(), 2U);
    EXPECT_EQ(sounds.musicPlayer(0)->volume(), SoundManager::musicVolume);

    // Music can be played by name, again without regard to case. A wave takes its volume on the
    // same scale as the effects, so 0.5 gives (0.5 - 1) * 10000 = -5000.
    PlayMusicEv wave("LOOP.wav", 0.5, PlayMusicEv::play, true);
    sounds.execEvent(wave);
    EXPECT_EQ(sounds.waveMusic(0)->buffer()->volume(), -5000);
    EXPECT_TRUE(device->buffers.back()->loop);
    // Music can be played by id as well. For a player the volume is a share of 300, so 0.5 gives
    // 150 and the 0.1 further down gives 30.
    PlayMusicEv tune(1, 0.5, PlayMusicEv::play, false);
    sounds.execEvent(tune);
    EXPECT_EQ(sounds.musicPlayer(0)->volume(), 150);
    EXPECT_FALSE(sounds.musicPlayer(0)->repeat()) << "the update loops it, not the player";
    PlayMusicEv quieter(1, 0.1, PlayMusicEv::volumeOnly, false);
    sounds.execEvent(quieter);
    EXPECT_EQ(sounds.musicPlayer(0)->volume(), 30);
    // The id alone picks the wave here, and the volume of 1.0 plays no part in stopping it.
    PlayMusicEv stop(0, 1.0, PlayMusicEv::stop, false);
    sounds.execEvent(stop);
    EXPECT_FALSE(sounds.waveMusic(0)->isPlaying());

    // Only ids 0 and 1 exist. A wrong one is traced and otherwise ignored, so the call returns as
    // usual.
    PlayMusicEv wrong(7, 1.0, PlayMusicEv::play, false);
    sounds.execEvent(wrong);
    EXPECT_EQ(leveltest::LogCapture::count(logs.trace(), "Illegal sound id 7"), 1);
}

TEST_F(SoundManagerTest, LoopingMp3MusicStartsAgainAtTheUpdateAfterItsEnd) {
    std::filesystem::copy_file(std::filesystem::path(DEDU_DEMO_DIR) / "WUBNovaWar" / "Sounds" /
                                   "CaptureWub.mp3",
                               folder.path() / "WUBNovaWar" / "Sounds" / "Tune.mp3");
    SoundManager& sounds = make();
    AddMusicEv added("Tune.mp3");
    sounds.execEvent(added);
    ASSERT_EQ(added.musicId, 0);
    platform::audio::MediaPlayer& player = *sounds.musicPlayer(0);
    PlayMusicEv play(0, 1.0, PlayMusicEv::play, true);
    sounds.execEvent(play);
    // Near the end, then past it.
    player.seek(player.length() - 30);
    player.play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The player runs in real time, so the test polls it. The limit of five seconds turns a player
    // that never stops into a failed check below instead of a test that hangs.
    while (player.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(player.isPlaying());
    // A pause long enough for a restart from elsewhere to show, so the restart further down can be
    // put down to the update event.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(player.isPlaying()) << "not restarted before the update";
    SoundManagerUpdateEv update;
    sounds.execEvent(update);
    EXPECT_TRUE(player.isPlaying());
    // A low position shows that the piece began again from its start and did not go on from where
    // it had stopped.
    EXPECT_LT(player.position(), 1000);
}

// One way for the set-up to fail: the step that fails, the two settings that choose the path to
// it, and the place and text the error must carry. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct SetUpCase {
    const char* name;
    RecordingSoundDevice::Step failing;
    bool viaComponentObject;
    bool exclusive;
    int line;
    const char* text;
};

// Every case runs in a fixture of its own, so the settings one case writes are not seen by the
// next.
class SoundManagerSetUp : public SoundManagerTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SoundManagerSetUp, AFailingStepThrowsItsLocatedError) {
    const SetUpCase& c = GetParam();
    settings().writeString("Sounds", "UseCoCreateInstance", c.viaComponentObject ? "1" : "0");
    settings().writeString("Sounds", "UseExclusiveMode", c.exclusive ? "1" : "0");
    // Stays empty if nothing is thrown, which the ASSERT_TRUE below tells apart from an error with
    // the wrong text.
    std::optional<std::string> error;
    try {
        // None stands here for a failure before any step: the factory returns an error and leaves
        // the device pointer empty. make() could not show this, as its factory always hands over a
        // device.
        if (c.failing == RecordingSoundDevice::Step::None) {
            // No device at all.
            manager.emplace(gameFolder, *game, game.get(),
                            [](bool, std::unique_ptr<platform::audio::SoundDevice>&) {
                                return platform::audio::SoundError::noDriver;
                            });
        } else {
            // The exception leaves through emplace, after which the optional is empty, so TearDown
            // has no half-built manager to deal with.
            make(c.failing);
        }
    } catch (const Exception& thrown) {
        error = thrown.text();
    }
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("SoundManager/" + std::to_string(c.line)), std::string::npos) << *error;
    EXPECT_NE(error->find(c.text), std::string::npos) << *error;
}

// The same failing step appears twice where a setting changes the error: no device is reported as
// CoCreateInstance or DirectSoundCreate depending on UseCoCreateInstance, and a refused
// cooperative level names the exclusive or the priority one depending on UseExclusiveMode. The
// numbers must match those in the thrown text.
INSTANTIATE_TEST_SUITE_P(
    Steps, SoundManagerSetUp,
    ::testing::Values(SetUpCase {"NoDevice", RecordingSoundDevice::Step::None, false, false, 93,
                                 "DirectSoundCreate"},
                      SetUpCase {"NoComponentObject", RecordingSoundDevice::Step::None, true, false, 84,
                                 "CoCreateInstance( CLSID_DirectSound"},
                      SetUpCase {"Initialize", RecordingSoundDevice::Step::Initialize, true, false, 88,
                                 "_pDSound->Initialize"},
                      SetUpCase {"Exclusive", RecordingSoundDevice::Step::CooperativeLevel, false, true, 102,
                                 "DSSCL_EXCLUSIVE"},
                      SetUpCase {"Priority", RecordingSoundDevice::Step::CooperativeLevel, false, false, 108,
                                 "DSSCL_PRIORITY"},
                      SetUpCase {"PrimaryBuffer", RecordingSoundDevice::Step::PrimaryBuffer, false, false,
                                 130, "CreateSoundBuffer Primery:"},
                      SetUpCase {"PrimaryFormat", RecordingSoundDevice::Step::PrimaryFormat, false, false,
                                 147, "_pdsbPrimary->SetFormat"}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

} // namespace
