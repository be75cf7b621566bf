#pragma once
// The running arena game: one at a time, behind the current-game pointer. An event target whose
// children are the game's managers, and the registry the game's events address. It loads a
// level, drives one frame per idle pass (fix-up, timers, update, render), announces the end and
// takes its parts down on exit; its owner (a hub module) deletes it then.

#include "arena/parts/ArenaComponents.h"
#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BlinkMessageEv;
class CheckSilentDownloadsEv;
class GameCommManager;
class OpponentCharacters;
class Wub;
class BonusCatalogue;
class ChangeGameTimerStatus;
class DebugBreakEv;
class EndGameWithInfoEv;
class ExitGameEv;
class GameOverEv;
class GameSurface;
class GameWindowKeys;
class IniFile;
class InputManager;
class LoadGameEv;
class MNavigatorSMEv;
class AddLightEv;
class SetLightEv;
class StartGameDemoEv;
class StartGameRunEv;
class ParticleEffects;
class PlayerManager;
class SpaceManager;
class WeaponCatalogue;
class WonWubCockPitEv;
class WLCamera;
class CacheLevel;
class TerrainDisplayer;
class TextDisplayer;

class VGGame : public EventTarget, public GameRegistry {
public:
    static constexpr char gameFolderName[] = "WUBNovaWar";
    // The game's folder in a data folder: dataPath + "\" + "WUBNovaWar" + "\" (no second separator).
    static std::string gameFolderIn(const std::string& dataPath);
    static constexpr char settingsFileName[] = "WUBNovaWar.ini";
    static constexpr char windowTitle[] = "WUBNova War Game ";
    static constexpr double exitDelay = 4.0;
    static constexpr double maxWeaponFactor = 3.0;
    static constexpr int singlePlayer = 2;

    // The time budget as the intro line shows it: " 1 minute 30 seconds", "  45 seconds", ...
    static std::string timeBudgetText(int seconds);

    // Makes the world, the collision manager and the weapon manager. The game folder ends in a
    // backslash; the parts missing from components are stand-ins.
    VGGame(EventTarget* parent, std::string gameFolder, const ArenaComponents& components = {});
    ~VGGame() override;

    // The running game, or nullptr. The owner that made the game sets and clears it.
    static VGGame* current();
    static void setCurrent(VGGame* game);

    void execEvent(Event& event) override;
    bool tick() override;
    void fixFrameData() override;
    void update();
    void render();

    // Called by the world when it receives LoadGameEv: folder, settings, camera and window.
    void init(LoadGameEv& event);
    // The parts of a load that need no window: sound, players, bonuses, cockpit and particles.
    void makeGameParts();
    void startGameRun(LoadGameEv& event);
    void setupLevelScene(LoadGameEv& event);
    void oneTimeRender();

    void OnLoadGameEv(LoadGameEv& event);
    void OnStartGameRunEv(StartGameRunEv& event);
    void onExitGameEv(ExitGameEv& event);
    void onWonWubCockPitEv(WonWubCockPitEv& event);
    void onEndGameWithInfoEv(EndGameWithInfoEv& event);
    void onGameOverEv(GameOverEv& event);
    void onBlinkMessageEv(BlinkMessageEv& event);
    void onChangeGameTimerStatus(ChangeGameTimerStatus& event);
    void onAddLightEv(AddLightEv& event);
    void onSetLightEv(SetLightEv& event);
    void onStartGameDemoEv(StartGameDemoEv& event);
    void onDebugBreakEv(DebugBreakEv& event);
    void onCheckSilentDownloadsEv(CheckSilentDownloadsEv& event);
    void onMNavigatorSMEv(MNavigatorSMEv& event);
    // With [Debug] Enable: the clock on a fixed step, the scripted events, two debug keys.
    void runDebugEvents();

    const ArenaComponents& components() const { return m_components; }
    const std::string& gameFolder() const { return m_gameFolder; }
    // The full path of WUBNovaWar.ini in the game folder.
    std::string settingsPath() const;
    const IniFile& settings() const { return *m_settings; }
    IniFile& settings() { return *m_settings; }
    bool isDemo() const { return m_demo; }
    void setDemo(bool demo) { m_demo = demo; }
    bool running() const { return m_running; }
    bool gameOver() const { return m_gameOver; }
    bool releaseSequence() const { return m_releaseSequence; }
    bool debugEnabled() const { return m_debug; }
    int shieldTotal() const { return m_shieldTotal; }
    int timeTotal() const { return m_timeTotal; }
    float weaponFactor() const { return m_weaponFactor; }
    int currentLevel() const { return m_currentLevel; }
    int cockpitStartCounter() const { return m_cockpitStartCounter; }
    // The opponent's characters and their game pictures, made when the run starts.
    OpponentCharacters& opponents() const { return *m_opponents; }
    const std::vector<Wub*>& getOpponentDedu() const;
    // The communication mode: the multiplayer client's, 2 (single player) without one; a test may
    // set another.
    int getCommMode() const;
    void setCommMode(int mode) { m_commModeOverride = mode; }
    GameCommManager* commManager() const { return m_commManager.get(); }
    // Whether the level's events (enemy arrivals) may start: a running tutorial decides.
    bool allowsLevelEvents() const;
    // Puts an event for this game on the root's timer list; it is dropped if the game has gone.
    void addRootTimer(std::unique_ptr<Event> event, double fireTime);

    SpaceManager* world() const { return m_world.get(); }
    PlayerManager* playerManager() const { return m_playerManager.get(); }
    WeaponCatalogue* weaponManager() const { return m_weaponManager.get(); }
    BonusCatalogue* bonusManager() const { return m_bonusManager.get(); }
    EventTarget* cockpitViewer() const { return m_cockpitViewer.get(); }
    EventTarget* soundManager() const { return m_soundManager.get(); }
    EventTarget* collisionManager() const { return m_collisionManager.get(); }
    InputManager* inputManager() const { return m_inputManager.get(); }
    EventTarget* tutorialGamePart() const { return m_tutorialGamePart; }
    // The tutorial's arena-game tree while a game runs; not owned.
    void setTutorialGamePart(EventTarget* part) { m_tutorialGamePart = part; }
    ParticleEffects* particleManager() const { return m_particleManager.get(); }
    GameSurface* window() const { return m_window.get(); }

    WLCamera* camera() const { return m_camera.get(); }
    // The camera's pose (the camera's once it exists).
    Vec3d cameraPosition() const;
    Vec3d cameraDirection() const;
    Vec3d cameraUp() const;
    void setCameraPose(const Vec3d& position, const Vec3d& direction, const Vec3d& up);
    // The collision bodies drawn over the scene (value 4 of the debug drawing flags).
    void toggleDebugDrawing() { m_debugFlags ^= 4U; }
    std::uint32_t debugFlags() const { return m_debugFlags; }
    // The player ended the game (Escape): no other end is announced after it.
    void setGameOver() { m_gameOver = true; }

    void addPolygonCount(int n) { m_polygonCount += n; }
    int getPolygonCount() const { return m_polygonCount; }
    void resetPolygonCount() { m_polygonCount = 0; }

    // Delivers an event to one of the game's managers when it exists.
    void deliverTo(EventTarget* target, Event& event);

    EventTarget* gameSlot(Receiver slot) const override;
    EventTarget& gameRoot() override { return *this; }
    int spawnParticle(int effect, const Vec3d& at, Entity* follow) override;
    std::optional<WeaponDisplayInfo> weaponDisplay(int weaponId) const override;

private:
    void dispatch(Event& event);
    // A message for the cockpit, due on this game's timer list.
    void scheduleMessage(const std::string& text, double fireTime, double duration, int colour, int height,
                         int slot, int flags, int y = -1);
    int messageColour() const;
    std::string text(const std::string& id) const;
    void hideCursor();
    void showCursor();
    // The level's ground, from the arena model the level names.
    void makeGround(const CacheLevel* cache);

    ArenaComponents m_components;
    std::string m_gameFolder;
    std::string m_gameName;
    std::unique_ptr<IniFile> m_settings;
    bool m_demo {false};
    bool m_running {false};
    bool m_debug {false};
    bool m_gameOver {false};
    bool m_exitScheduled {false};
    bool m_releaseSequence {false};
    bool m_lastWubStanding {false};
    bool m_noFreeze {false};
    int m_shieldTotal {0};
    int m_timeTotal {0};
    float m_weaponFactor {0};
    int m_polygonCount {0};
    int m_currentLevel {0};
    int m_cockpitStartCounter {0};
    int m_messageFreezeFontHeight {20};
    int m_backgroundMusicCounter {0};
    int m_commModeOverride {-1};
    Vec3d m_messageFontColour;
    int m_messageFontHeight {54};
    double m_now {0};
    double m_previousTick {0};
    double m_frameTime {0};
    std::uint32_t m_debugFlags {0};
    std::unique_ptr<GameWindowKeys> m_windowKeys;

    EventTarget* m_tutorialGamePart {nullptr};
    Clock::Mode m_clockModeFound;
    // The opponent list of the LoadGameEv, read when the run starts.
    std::string m_opponentList;
    // The hidden cursor's display counter, as the window system keeps it.
    int m_cursorCount {0};

    // Deleted in reverse: the world (and its entities) goes before the managers it may call, and
    // before the opponent's characters its pods and players point at.
    std::unique_ptr<OpponentCharacters> m_opponents;
    std::unique_ptr<WeaponCatalogue> m_weaponManager;
    std::unique_ptr<GameCommManager> m_commManager;
    std::unique_ptr<EventTarget> m_collisionManager;
    std::unique_ptr<TerrainDisplayer> m_ground;
    std::unique_ptr<TextDisplayer> m_text;
    std::unique_ptr<GameSurface> m_window;
    std::unique_ptr<InputManager> m_inputManager;
    std::unique_ptr<EventTarget> m_soundManager;
    std::unique_ptr<PlayerManager> m_playerManager;
    std::unique_ptr<BonusCatalogue> m_bonusManager;
    std::unique_ptr<EventTarget> m_cockpitViewer;
    std::unique_ptr<ParticleEffects> m_particleManager;
    std::unique_ptr<SpaceManager> m_world;
    // Last: it goes first, before the entities it may follow.
    std::unique_ptr<WLCamera> m_camera;
};
