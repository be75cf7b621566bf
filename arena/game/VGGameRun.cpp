// The start of a run: the opponent list, StartGameRunEv, the warm-up frame, the second player, the
// intro and level messages, the countdown of the time budget, and the level's music and lights.

#include "arena/game/GameSurface.h"
#include "arena/game/InputManager.h"
#include "arena/game/OpponentCharacters.h"
#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "engine/TerrainDisplayer.h"

#include <cstdio>

namespace {

// Brings a loaded level into play. startGameRun resets the clock and sends StartGameRunEv, whose
// handler adds the opponent, queues the intro and level lines and the budget countdown as timers,
// and starts the clock; after that one frame is drawn and the run counter saved. setupLevelScene
// picks the background music and sets the lights. Texts go through scheduleMessage, and their due
// times are clock times counted from that reset.
constexpr int messageEffect = 8;
constexpr int levelMessageColour = 0x0032FF;
constexpr int red = 255;
constexpr int messageSound = 14;

double now() {
    return theClock().time();
}

// Red sits in the lowest byte: (255, 50, 0) gives 255 + 12800 = 13055, which is 0x0032FF, the same
// value as levelMessageColour. Fractions are cut off. Components must stay within 0 to 255, since
// a red of 256 would carry over and read as a green of 1.
int packColour(const Vec3d& rgb) {
    return static_cast<int>(rgb.x) + 256 * static_cast<int>(rgb.y) + 65536 * static_cast<int>(rgb.z);
}

// A settings write the installation may refuse (a read-only folder): logged, the game goes on.
void writeSetting(IniFile& settings, const std::string& section, const std::string& key,
                  const std::string& value) {
    try {
        settings.writeString(section, key, value);
    } catch (const Exception& error) {
        logError(error.text());
    }
}

} // namespace

// The text starts with a space because the caller appends it straight to the YOURTIME text. A part
// that is zero is left out, so 120 gives " 2 minutes", but a budget of 0 still gives "  0
// seconds".
std::string VGGame::timeBudgetText(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    char text[64];
    if (minutes == 0) {
        std::snprintf(text, sizeof text, "  %d seconds", rest);
    } else if (minutes == 1 && rest == 0) {
        std::snprintf(text, sizeof text, " %d minute", minutes);
    } else if (minutes == 1) {
        std::snprintf(text, sizeof text, " %d minute %d seconds", minutes, rest);
    } else if (rest == 0) {
        std::snprintf(text, sizeof text, " %d minutes", minutes);
    } else {
        std::snprintf(text, sizeof text, " %d minutes %d seconds", minutes, rest);
    }
    return text;
}

int VGGame::messageColour() const {
    return packColour(m_messageFontColour);
}

void VGGame::scheduleMessage(const std::string& text, double fireTime, double duration, int colour,
                             int height, int slot, int flags, int y) {
    auto message =
        std::make_unique<MessageOnGameWndEv>(text, duration, colour, height, slot, messageEffect, flags);
    // The default of -1 leaves the event's own y untouched; 0 is a valid position and is passed
    // on.
    if (y >= 0) {
        message->y = y;
    }
    addTimer(std::move(message), fireTime, 0);
}

void VGGame::startGameRun(LoadGameEv& event) {
    // Must be stored before the event goes out: StartGameRunEv is not given the list, and
    // OnStartGameRunEv reads it from this member.
    m_opponentList = event.opponentList;
    theClock().reset(0.0);
    // A demo that brings its own scene is announced as a normal run, so it can get the intro lines
    // although m_demo still governs the countdown.
    StartGameRunEv start(getCommMode(), event.demo && !event.ownScene);
    if (GlobalControl* root = GlobalControl::current()) {
        root->execEvent(start);
    } else {
        execEvent(start);
    }
    traceLine("VGGame, StartGameRunEv executed");
    oneTimeRender();
    traceLine("VGGame, oneTimeRender executed");
    // Counts runs across sessions: a missing entry reads as 0 and makes this run 1, a stored 4
    // makes it 5. If the write is refused, the next run gets the same number again.
    m_cockpitStartCounter = static_cast<int>(m_settings->readFloat("CockpitViewer", "Res", 0)) + 1;
    writeSetting(*m_settings, "CockpitViewer", "Res", std::to_string(m_cockpitStartCounter));
    if (m_demo) {
        spawnParticle(12, Vec3d(0, 2, 180), nullptr);
        spawnParticle(3, Vec3d(20, 2, 180), nullptr);
        spawnParticle(22, m_settings->readVector("demomotionsettings", "flarePos1", {0, 0, 1}), nullptr);
        spawnParticle(22, m_settings->readVector("demomotionsettings", "flarePos2", {0, 0, 1}), nullptr);
    }
}

void VGGame::oneTimeRender() {
    traceLine("VGGame::oneTimeRender()");
    // Without a window, or when the frame cannot begin, nothing is drawn and endFrame is not
    // called.
    if (!m_window || !m_window->beginFrame()) {
        return;
    }
    if (m_world) {
        DrawContext context;
        context.device = m_window->device();
        // A fixed view from 100 units above the origin straight down, independent of the game's
        // camera.
        context.cameraPosition = Vec3d(0, 100, 0);
        context.cameraDirection = Vec3d(0, -1, 0);
        const auto& entities = m_world->entities();
        for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
            (*it)->render(context, 0, theClock().time());
        }
    }
    m_window->endFrame(false);
}

void VGGame::OnStartGameRunEv(StartGameRunEv& event) {
    traceLine("OnStartGameRunEv()");
    // Comes before AddPlayerEv, which takes its characters from the same object through
    // getOpponentDedu.
    m_opponents->downloadGamePictures(OpponentCharacters::parse(m_opponentList));
    AddPlayerEv opponent(AddPlayerEv::opponent, m_opponents->getOpponentDedu(), text("ServerName"), false,
                         100);
    execEvent(opponent);
    if (m_window != nullptr && m_window->device() != nullptr) {
        if (m_world) {
            m_world->restoreTextures(*m_window->device());
        }
        if (m_ground) {
            m_ground->restoreTextures(m_window->device());
        }
    }
    EnableInputEv inputOff(0);
    deliverTo(m_inputManager.get(), inputOff);
    // Runs while the clock has not been started yet, so scripted times and the times computed
    // below share one starting point.
    runDebugEvents();

    if (!event.demo && event.commMode == singlePlayer) {
        const int y1 = static_cast<int>(m_settings->readFloat("Main Settings", "IntroMessagePosY1", 450));
        const int y2 = static_cast<int>(m_settings->readFloat("Main Settings", "IntroMessagePosY1", 500));
        const Vec3d introColour = m_settings->readVector("Main Settings", "IntroMessageFontColor", {});
        const int introHeight =
            static_cast<int>(m_settings->readFloat("Main Settings", "IntroMessageFontHeight", 40));
        // Only logged: the run goes on, and the intro line then shows zero seconds.
        if (m_timeTotal <= 0) {
            logError("the characters of this game bring no time: the game has no time budget");
        }
        scheduleMessage(text("YOURTIME") + timeBudgetText(m_timeTotal) + "...", 0, 3.0,
                        packColour(introColour), introHeight, 0, 1);
        scheduleMessage(text("LEVEL") + " " + std::to_string(m_currentLevel), 0, 7.0, red, 25, 1, 1, y1);
        const CacheLevel* cache = CacheLevel::current();
        scheduleMessage(cache != nullptr ? cache->levelName() : std::string(), 0, 7.0, red, 20, 1, 512, y2);
        double at = now() + m_settings->readFloat("Main Settings", "IntroMessageFirstDelay", 4.5);
        if (cache != nullptr) {
            for (const LevelMessage& message : cache->messages()) {
                scheduleMessage(message.text, at, message.time, levelMessageColour, 15, 0, 1);
                if (m_soundManager) {
                    m_soundManager->addTimer(std::make_unique<SoundEv>(messageSound), at, 0);
                }
                // Level lines follow one another with a second between them: a 3 s line at 4.5
                // ends at 7.5 and the next is due at 8.5. The sound above uses the same due time
                // as its line.
                at += message.time + 1.0;
            }
        }
        deliverTo(m_inputManager.get(), inputOff);
        // Input returns after 3 s, the time the budget line stays up.
        addTimer(std::make_unique<EnableInputEv>(1), now() + 3.0, 0);
    }
    m_messageFreezeFontHeight =
        static_cast<int>(m_settings->readFloat("Main Settings", "MessageFreezeFontHeight", 20));
    m_noFreeze = m_settings->readFloat("Debug", "noFreeze", 0) != 0;
    if (!m_demo && m_cockpitViewer) {
        // A budget of no time would make a timer that fires once and never ends the game.
        const double period = m_timeTotal > 0 ? static_cast<double>(m_timeTotal) / 51.0 : 0.0;
        // The first ChangeTimeEv comes after 5 s and the budget is split into 51 periods, so 102 s
        // repeats it every 2 s.
        m_cockpitViewer->addTimer(std::make_unique<ChangeTimeEv>(), now() + 5.0, period);
    }
    // Started last, after the pictures and textures are handled and the timers above are in place,
    // so that this work does not use up the player's time.
    theClock().start();
    traceLine("exit OnStartGameRunEv()");
}

void VGGame::setupLevelScene(LoadGameEv& event) {
    // A demo without its own scene gets neither music nor lights from here.
    if (m_demo && !event.ownScene) {
        return;
    }
    const int n = static_cast<int>(m_settings->readFloat("Sounds", "NextBackground", 1));
    std::string music = m_settings->readString("Sounds", "Background" + std::to_string(n), "");
    // The number moves on by one per level load. With three tracks, loads play 1, 2 and 3; the
    // next finds Background4 empty, falls back to Background1 and stores 2 for the load after it.
    writeSetting(*m_settings, "Sounds", "NextBackground", std::to_string(n + 1));
    if (music.empty()) {
        writeSetting(*m_settings, "Sounds", "NextBackground", "2.0");
        music = m_settings->readString("Sounds", "Background1", "");
        // Background1 is the one track the settings must name; without it the level load is
        // abandoned with an exception.
        if (music.empty()) {
            throw Exception(locatedError("VGGameEx", 96, "no background1 music!"));
        }
    }
    AddMusicEv background(music);
    deliverTo(m_soundManager.get(), background);
    // The id is read back from the event, so it may be taken only after delivery. Without a sound
    // manager deliverTo does nothing, and the play and volume events below go nowhere either.
    const int backgroundId = background.musicId;
    AddMusicEv capture(m_settings->readString("Sounds", "CaptureWubMusic", ""));
    deliverTo(m_soundManager.get(), capture);
    const int captureId = capture.musicId;
    m_backgroundMusicCounter = -1;
    PlayMusicEv play(backgroundId, m_settings->readFloat("Sounds", "BackgroundVolume", 1.0),
                     PlayMusicEv::play, true);
    deliverTo(m_soundManager.get(), play);
    // The capture track is only given its volume here, while the background track is started.
    PlayMusicEv captureVolume(captureId, m_settings->readFloat("Sounds", "CaptureWubMusicVolume", 1.0),
                              PlayMusicEv::volumeOnly, false);
    deliverTo(m_soundManager.get(), captureVolume);
    if (m_window) {
        m_window->addLight(2, "Light - 1", Vec3d(1, -1.01, 1), Vec3d(1, 1, 1), false,
                           GameSurface::lightRange);
        const Vec3d second = m_settings->readVector("Main Settings", "Light2Intensity", {});
        // The second light is optional: an intensity of zero in all three components adds none,
        // and one non-zero component is enough to add it.
        if (second.x != 0 || second.y != 0 || second.z != 0) {
            m_window->addLight(3, "Light - 2",
                               m_settings->readVector("Main Settings", "Light2Direction", {-1, -1.01, -1}),
                               second, false, GameSurface::lightRange);
        }
    }
}
