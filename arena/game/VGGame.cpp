/*
 * Owns one arena game and drives its frames and events. The constructor builds the world and the
 * managers that exist before a load, init adds the camera, the window and the running flag, and a
 * load event builds the remaining parts and the local player; the exit event takes most of them
 * down again. Each tick lets due events run, then updates and draws, both doing nothing unless the
 * game is running. An event goes through EventTarget's handling first and then to the game's own
 * handler. The current game, the particle effects, the text displayer and the polygon hook are
 * reached through globals, so they must be cleared before their objects go.
 */
#include "arena/game/VGGame.h"

#include "arena/game/WLCamera.h"

#include "arena/game/GameCommManager.h"
#include "arena/game/GameSurface.h"
#include "arena/game/GameWindowKeys.h"
#include "arena/game/InputManager.h"
#include "arena/game/OpponentCharacters.h"
#include "arena/level/CacheLevel.h"
#include "arena/parts/BonusCatalogue.h"
#include "arena/parts/EntityMotion.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/parts/WeaponCatalogue.h"
#include "arena/world/Entity.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "engine/PolygonCountHook.h"
#include "engine/TerrainDisplayer.h"
#include "engine/TextDisplayer.h"
#include "platform/Debugger.h"
#include "platform/MessageBox.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Not owned. Change it through setCurrent only, which keeps setRunningGame in step with it.
VGGame* g_currentGame = nullptr;

constexpr int showParticleEffect = 20;
constexpr int maxCursorCalls = 1000;

// Makes this game the current one while its parts are built, and puts back what was there.
class CurrentWhileBuilding {
public:
    // The old value is read in the initializer, before the body replaces it. As the destructor
    // puts it back, it is restored even when building a part throws.
    explicit CurrentWhileBuilding(VGGame* game) : m_previous(VGGame::current()) { VGGame::setCurrent(game); }
    ~CurrentWhileBuilding() { VGGame::setCurrent(m_previous); }
    CurrentWhileBuilding(const CurrentWhileBuilding&) = delete;
    CurrentWhileBuilding& operator=(const CurrentWhileBuilding&) = delete;

private:
    VGGame* m_previous;
};

} // namespace

VGGame::VGGame(EventTarget* parent, std::string gameFolder, const ArenaComponents& components)
    : EventTarget(parent, "VGGame"), m_components(components.withStandIns()),
      m_gameFolder(std::move(gameFolder)) {
    traceLine("VGGame()");
    // Both checks come before any part is built, so a refused game has nothing to take down.
    if (!m_components.hasMechanics()) {
        throw Exception(
            locatedError(__FILE__, __LINE__, "the arena game was given no motions or weapon manager"));
    }
    if (!m_components.hasPresentation()) {
        throw Exception(locatedError(__FILE__, __LINE__,
                                     "the arena game was given no graphics, particle effects or sound"));
    }
    // The other paths are made by plain joining, as in settingsPath, so the folder has to end in a
    // separator. An empty folder becomes "\".
    if (m_gameFolder.empty() || (m_gameFolder.back() != '\\' && m_gameFolder.back() != '/')) {
        m_gameFolder += '\\';
    }
    m_settings = std::make_unique<IniFile>(settingsPath());
    // Remembered so that onExitGameEv can give the clock back in the mode it had before the game.
    m_clockModeFound = theClock().mode();
    {
        // The parts may ask for the current game while they are being constructed; at the end of
        // this block the earlier one is current again.
        const CurrentWhileBuilding building(this);
        m_world = std::make_unique<SpaceManager>(this, m_gameFolder);
        addEventTarget(m_world.get());
        m_collisionManager = m_components.collisionManager(*this);
        addEventTarget(m_collisionManager.get());
        m_commManager = std::make_unique<GameCommManager>(*this);
        addEventTarget(m_commManager.get());
        m_commManager->onGameOver = [this] { m_gameOver = true; };
        m_weaponManager = m_components.weaponManager(*this);
        addEventTarget(m_weaponManager.get());
    }
    const GlobalControl* root = GlobalControl::current();
    m_opponents =
        std::make_unique<OpponentCharacters>(*this, root != nullptr ? root->dataPath() : std::string());
    traceLine("VGGame() exit");
}

VGGame::~VGGame() {
    // The hook captures this game. After a normal exit m_running is false and the hook has already
    // been cleared.
    if (m_running) {
        setPolygonCountHook({});
    }
    // Entities first: their parts may still reach the managers while they go.
    m_world.reset();
    // The members are freed after this body, so the globals must let go first. Each is cleared
    // only if it still points at this game's object, because another game may have set its own.
    if (ParticleEffects::current() == m_particleManager.get()) {
        ParticleEffects::setCurrent(nullptr);
    }
    if (m_text && theTextDisplayer == m_text.get()) {
        theTextDisplayer = nullptr;
    }
    if (g_currentGame == this) {
        setCurrent(nullptr);
    }
}

// Whether or not dataPath ends in a separator the result has exactly one there; an empty dataPath
// gives a relative folder.
std::string VGGame::gameFolderIn(const std::string& dataPath) {
    std::string folder = dataPath;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += '\\';
    }
    return folder + gameFolderName + "\\";
}

VGGame* VGGame::current() {
    return g_currentGame;
}

void VGGame::setCurrent(VGGame* game) {
    if (g_currentGame == game) {
        return;
    }
    g_currentGame = game;
    setRunningGame(game);
}

std::string VGGame::settingsPath() const {
    return m_gameFolder + settingsFileName;
}

std::string VGGame::text(const std::string& id) const {
    const GlobalControl* root = GlobalControl::current();
    // Without a GlobalControl the id itself is the text, so callers still get something to show.
    return root != nullptr ? root->getText(id) : id;
}

// Before init has made the camera, the pose is the one init gives it.
Vec3d VGGame::cameraPosition() const {
    return m_camera ? m_camera->position() : Vec3d(0, 455, -10);
}

Vec3d VGGame::cameraDirection() const {
    return m_camera ? m_camera->direction() : Vec3d(0, -1, 0);
}

Vec3d VGGame::cameraUp() const {
    return m_camera ? m_camera->up() : Vec3d(0, 1, 0);
}

void VGGame::setCameraPose(const Vec3d& position, const Vec3d& direction, const Vec3d& up) {
    if (m_camera) {
        m_camera->place(position, direction, up);
    }
}

int VGGame::getCommMode() const {
    // Any negative override means none is set; 0 is a mode of its own and does override.
    return m_commModeOverride >= 0 ? m_commModeOverride : GameCommManager::clientCommMode();
}

const std::vector<Wub*>& VGGame::getOpponentDedu() const {
    return m_opponents->getOpponentDedu();
}

void VGGame::onCheckSilentDownloadsEv(CheckSilentDownloadsEv& event) {
    m_opponents->onCheckSilentDownloadsEv(event);
}

bool VGGame::allowsLevelEvents() const {
    // The tutorial's rules for a game come with the tutorial; until one runs, levels run free.
    return true;
}

void VGGame::addRootTimer(std::unique_ptr<Event> event, double fireTime) {
    // Bound to this game: once it has gone, the event (which may point into it) is dropped.
    if (GlobalControl* root = GlobalControl::current()) {
        root->addGameTimer(std::move(event), fireTime, 0);
    }
}

void VGGame::deliverTo(EventTarget* target, Event& event) {
    if (target != nullptr) {
        target->execEvent(event);
    }
}

// An Exception from a handler ends that handler only: it is logged and shown, and the caller
// carries on as if the event had been handled. Exceptions of other types pass through.
void VGGame::execEvent(Event& event) {
    try {
        dispatch(event);
    } catch (const Exception& error) {
        logError(error.text());
        platform::messageBox(error.text() + "\nYou Might Want To Restart Your Computer", "Event Error",
                             platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
    }
}

void VGGame::dispatch(Event& event) {
    // Runs before the game's own handlers, so the registered parts have seen the event by then.
    // The chain below picks at most one handler per event.
    EventTarget::execEvent(event);
    // The camera is a later receiver of a shot: it reads what the world wrote into the event.
    if (is<MissileReleasedEv>(event) && m_camera) {
        m_camera->execEvent(event);
    }
    if (is<StartGameRunEv>(event)) {
        OnStartGameRunEv(static_cast<StartGameRunEv&>(event));
    } else if (is<LoadGameEv>(event)) {
        OnLoadGameEv(static_cast<LoadGameEv&>(event));
    } else if (is<ExitGameEv>(event)) {
        onExitGameEv(static_cast<ExitGameEv&>(event));
    } else if (is<DebugBreakEv>(event)) {
        onDebugBreakEv(static_cast<DebugBreakEv&>(event));
    } else if (is<WonWubCockPitEv>(event)) {
        onWonWubCockPitEv(static_cast<WonWubCockPitEv&>(event));
    } else if (is<CheckSilentDownloadsEv>(event)) {
        onCheckSilentDownloadsEv(static_cast<CheckSilentDownloadsEv&>(event));
    } else if (is<GameOverEv>(event)) {
        onGameOverEv(static_cast<GameOverEv&>(event));
    } else if (is<AddLightEv>(event)) {
        onAddLightEv(static_cast<AddLightEv&>(event));
    } else if (is<SetLightEv>(event)) {
        onSetLightEv(static_cast<SetLightEv&>(event));
    } else if (is<StartGameDemoEv>(event)) {
        onStartGameDemoEv(static_cast<StartGameDemoEv&>(event));
    } else if (is<EndGameWithInfoEv>(event)) {
        onEndGameWithInfoEv(static_cast<EndGameWithInfoEv&>(event));
    } else if (is<ChangeGameTimerStatus>(event)) {
        onChangeGameTimerStatus(static_cast<ChangeGameTimerStatus&>(event));
    } else if (is<MNavigatorSMEv>(event)) {
        onMNavigatorSMEv(static_cast<MNavigatorSMEv&>(event));
    } else if (is<BlinkMessageEv>(event)) {
        onBlinkMessageEv(static_cast<BlinkMessageEv&>(event));
    }
}

void VGGame::fixFrameData() {
    traceLine(" VGGame::fixFrameData");
    theClock().update();
    // Read once, so that all entities are posed for the same instant.
    const double t = theClock().time();
    if (m_world) {
        for (const auto& entity : m_world->entities()) {
            if (entity->motion() != nullptr) {
                entity->motion()->updatePose(t);
            }
        }
    }
    traceLine(std::to_string(t) + " VGGame::fixFrameData exit");
}

bool VGGame::tick() {
    m_now = theClock().time();
    m_frameTime = m_now - m_previousTick;
    m_previousTick = m_now;
    // Taken before the events run, because one of them may delete this game. If the token has
    // expired, no member may be touched, which is why the test comes straight after the call.
    const std::weak_ptr<const void> alive = lifeToken();
    EventTarget::tick();
    if (alive.expired()) {
        return true; // the exit deleted the game inside its own tick
    }
    traceLine("after VGGame tick1\n");
    // Updating first means the frame shows the camera and animations at m_now, not those of the
    // tick before.
    update();
    traceLine("after VGGame tick2\n");
    render();
    traceLine("after VGGame tick3\n");
    return true;
}

void VGGame::update() {
    if (!m_running) {
        return;
    }
    if (m_particleManager) {
        m_particleManager->update();
    }
    if (m_text) {
        m_text->purgeMessages();
    }
    if (m_camera) {
        m_camera->update(m_now);
    }
    if (m_world) {
        // Animations advance by the length of the frame, while the camera above is given the
        // absolute time.
        m_world->advanceAnimations(static_cast<float>(m_frameTime));
    }
}

void VGGame::render() {
    if (!m_running || !m_window) {
        return;
    }
    // Must come before the first draw: the hook set in init adds each mesh to this count.
    resetPolygonCount();
    // A frame that did not begin is not ended either; endFrame is reached only after a successful
    // beginFrame.
    if (!m_window->beginFrame()) {
        return;
    }
    platform::gfx::Device3D* device = m_window->device();
    if (m_ground && device != nullptr) {
        m_ground->render(*device, m_debugFlags);
    }
    if (m_world) {
        const Vec3d eye = cameraPosition();
        const Vec3d look = cameraDirection().normalized();
        // Rebuilds the list for this frame's view, so it has to run before visibleList is read.
        m_world->buildVisibleList(look, cameraUp(), eye);
        DrawContext context;
        context.device = m_window->device();
        context.cameraPosition = eye;
        context.cameraDirection = look;
        const auto& visible = m_world->visibleList();
        // Walked backwards, so the entry that buildVisibleList puts first is drawn last.
        for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
            it->entity->render(context, m_debugFlags, m_now);
        }
        // Particles are drawn after the entities, the weapon display after both, and the messages
        // after everything else. Moving one of these steps changes what covers what.
        if (m_particleManager && device != nullptr) {
            m_particleManager->render(*device, ParticleCamera {eye, look, cameraUp()}, m_debugFlags);
        }
        if (Entity* display = m_world->weaponDisplay(); display != nullptr && !m_demo) {
            display->renderOverlay(context, m_now);
        }
    }
    if (m_text && device != nullptr) {
        m_text->drawMessages(*device);
    }
    m_window->endFrame(true);
}

void VGGame::init(LoadGameEv& event) {
    m_gameFolder = event.gameFolder;
    if (!m_gameFolder.empty() && m_gameFolder.back() != '\\' && m_gameFolder.back() != '/') {
        m_gameFolder += '\\';
    }
    m_gameName = event.gameName;
    // The folder may differ from the one given to the constructor, so the settings are opened
    // again before the first value is read.
    m_settings = std::make_unique<IniFile>(settingsPath());
    m_debug = m_settings->readFloat("Debug", "Enable", 0) != 0;
    m_messageFontColour = m_settings->readVector("Main Settings", "MessageFontColor", {});
    m_messageFontHeight = static_cast<int>(m_settings->readFloat("Main Settings", "MessageFontHeight", 54));
    // cameraPosition, cameraDirection and cameraUp repeat this pose for the time before the camera
    // exists; change them together.
    m_camera = std::make_unique<WLCamera>(*this, Vec3d(0, 455, -10), Vec3d(0, 454, -10), Vec3d(0, 1, 0));
    m_window = m_components.gameWindow(*this, event);
    m_windowKeys = std::make_unique<GameWindowKeys>(*this);
    // The handler uses m_windowKeys, which therefore has to exist first, and captures this game,
    // so onExitGameEv clears it before letting the window go.
    m_window->setKeyHandler([this](int virtualKey) { m_windowKeys->onKeyDown(virtualKey); });
    // Every mesh the engine draws while the game runs counts into this frame's polygons.
    setPolygonCountHook([this](int count) { addPolygonCount(count); });
    // Set last: until then update and render return at once, so no frame meets a half-made window
    // or camera.
    m_running = true;
}

void VGGame::makeGameParts() {
    // These parts, too, may ask for the current game while they are built, so it is set for the
    // length of this call.
    const CurrentWhileBuilding building(this);
    m_soundManager = m_components.soundManager(*this);
    addEventTarget(m_soundManager.get());
    m_playerManager = std::make_unique<PlayerManager>(this);
    addEventTarget(m_playerManager.get());
    m_bonusManager = m_components.bonusManager(*this);
    addEventTarget(m_bonusManager.get());
    m_cockpitViewer = m_components.cockpitViewer(*this);
    addEventTarget(m_cockpitViewer.get());
    if (m_particleManager) {
        m_particleManager->releaseTextures();
    }
    m_particleManager = m_components.particleManager(*this);
    // On a repeated load the assignment above frees the previous manager, so the global has to be
    // renewed at once. The same holds for theTextDisplayer below.
    ParticleEffects::setCurrent(m_particleManager.get());
    if (m_text) {
        m_text->freeTextures();
    }
    m_text = std::make_unique<TextDisplayer>(m_gameFolder + "FX\\Text", TextStyle::defaultCellSize);
    theTextDisplayer = m_text.get();
}

void VGGame::makeGround(const CacheLevel* cache) {
    // Dropped before the model is looked up, so a level without a model does not keep the ground
    // of the previous one.
    m_ground.reset();
    const std::string model = cache != nullptr ? cache->arenaModelFile() : std::string();
    if (model.empty()) {
        return;
    }
    const std::string path = m_gameFolder + model;
    // Splits at the last separator: "C:\Game\Arenas\ice.x" gives "C:\Game\Arenas\" and "ice.x".
    // With no separator, npos + 1 wraps to 0, so the folder is empty and the whole path is the
    // name.
    const std::size_t split = path.find_last_of("\\/");
    m_ground = std::make_unique<TerrainDisplayer>(path.substr(0, split + 1), path.substr(split + 1));
}

void VGGame::OnLoadGameEv(LoadGameEv& event) {
    traceLine("OnLoadGameEv()");
    const GlobalControl* root = GlobalControl::current();
    m_currentLevel = root != nullptr ? root->currentLevel() : 1;
    m_demo = event.demo;
    // True only above the setting: with the default of 100, level 100 gives false and 101 gives
    // true.
    m_releaseSequence = m_settings->readFloat("GAMEPLAY", "WubReleaseSequenceLevel", 100) < m_currentLevel;
    const CacheLevel* cache = CacheLevel::current();
    m_lastWubStanding = cache != nullptr && cache->lastWubStanding();

    makeGround(cache);

    m_inputManager = std::make_unique<InputManager>(*this);
    addEventTarget(m_inputManager.get());
    if (m_camera) {
        // init made the camera, but it joins the event targets only here.
        addEventTarget(static_cast<EventTarget*>(m_camera.get()));
    }
    makeGameParts();
    // The sound and bonus managers were registered during this handler, after dispatch had already
    // passed the load event on, so they are handed it directly.
    if (m_soundManager) {
        m_soundManager->execEvent(event);
    }
    if (m_bonusManager) {
        m_bonusManager->execEvent(event);
    }
    if (m_settings->readFloat("Main Settings", "ShowParticle", 0) != 0 && m_particleManager) {
        m_particleManager->spawnUnattached(showParticleEffect, Vec3d(15, 0, 0));
    }
    // Reset once the parts are built, so the time spent building them does not count as game time,
    // and before the run starts.
    theClock().reset(0.0);

    m_shieldTotal = 0;
    m_timeTotal = 0;
    double weapons = 0;
    for (const Wub* wub : event.wubs) {
        const auto* type = wub != nullptr ? dynamic_cast<const WubType*>(wub->type()) : nullptr;
        // A null character, or one whose type is not a WubType, adds nothing to the totals.
        if (type == nullptr) {
            continue;
        }
        // Halved per character in whole numbers: two characters with 75 give 37 + 37 = 74, not 75.
        // A field that is empty or not numeric counts as 0.
        m_shieldTotal += std::atoi(type->getField("SHIELDENERGY").c_str()) / 2;
        m_timeTotal += std::atoi(type->getField("TIMEENERGY").c_str());
        weapons += std::atof(type->getField("WEAPONENERGY").c_str());
    }
    // Fields of 120 and 130 sum to 250 and give 2.5; maxWeaponFactor caps the result.
    m_weaponFactor = static_cast<float>(std::min(weapons / 100.0, maxWeaponFactor));

    // Needs the finished shield total, so it stays below the loop.
    AddPlayerEv local(AddPlayerEv::localPlayer, event.wubs, event.playerName, event.demo, m_shieldTotal);
    // Sent through the game's own execEvent so that the newly registered parts see it. An
    // Exception raised on the way is reported there, and the load goes on with startGameRun.
    execEvent(local);
    startGameRun(event);
    setupLevelScene(event);
    if (!m_demo) {
        hideCursor();
    }
}

void VGGame::hideCursor() {
    // The window system counts shows and hides; the cursor is hidden once the count is below 0.
    int calls = 0;
    // From a count of 1 this takes two steps, to 0 and then -1. The call limit keeps a very high
    // count from holding up the load, and the error below is logged only when the limit was not
    // enough.
    while (m_cursorCount >= 0 && calls < maxCursorCalls) {
        --m_cursorCount;
        ++calls;
    }
    traceLine("ShowCursor(FALSE):" + std::to_string(calls));
    if (m_cursorCount >= 0) {
        logError("ShowCursor(FALSE) > 0 && i++ >>> 1000");
    }
}

void VGGame::showCursor() {
    // One step is enough after hideCursor, which stops at -1: the count returns to 0 and the
    // cursor is visible.
    ++m_cursorCount;
    traceLine("ShowCursor(TRUE)");
}

void VGGame::onExitGameEv(ExitGameEv& /*event*/) {
    showCursor();
    m_running = false;
    // Cleared before the parts go, because the hook captures this game and would otherwise stay
    // set after the run.
    setPolygonCountHook({});
    // A debug script may have put the clock on a fixed step: the hub gets back the clock it had.
    theClock().setMode(m_clockModeFound);
    if (m_particleManager) {
        // The textures are released while the window, and with it the device, still exists. The
        // global is cleared before the manager it points at is freed.
        m_particleManager->releaseTextures();
        if (ParticleEffects::current() == m_particleManager.get()) {
            ParticleEffects::setCurrent(nullptr);
        }
        m_particleManager.reset();
    }
    const auto takeDown = [this](auto& part) {
        if (part) {
            // Taken off the target list before it is freed, so the list never holds a dangling
            // pointer. A part that was never made is skipped.
            removeEventTarget(part.get());
            part.reset();
        }
    };
    // The world goes first, as in the destructor, while the managers its entities may reach are
    // still there. The collision, weapon and comm managers are not taken down here and live as
    // long as the game.
    takeDown(m_world);
    takeDown(m_playerManager);
    takeDown(m_soundManager);
    takeDown(m_inputManager);
    takeDown(m_cockpitViewer);
    takeDown(m_bonusManager);
    if (m_camera) {
        // Removed through the EventTarget base, the same pointer that OnLoadGameEv registered.
        removeEventTarget(static_cast<EventTarget*>(m_camera.get()));
        m_camera.reset();
    }
    if (m_window) {
        m_window->setKeyHandler({});
    }
    // Last, because the device the other parts draw with belongs to the window.
    m_window.reset();
}

void VGGame::onChangeGameTimerStatus(ChangeGameTimerStatus& event) {
    // Nonzero means pause and 0 means run, the reverse of what an on/off status suggests.
    if (event.status != 0) {
        theClock().pause();
    } else {
        theClock().start();
    }
}

void VGGame::onAddLightEv(AddLightEv& event) {
    if (m_window) {
        m_window->addLight(event.slot, event.name, event.position, event.colour, false,
                           GameSurface::lightRange);
    }
}

void VGGame::onSetLightEv(SetLightEv& event) {
    if (m_window) {
        m_window->toggleColor(event.slot, event.colour);
    }
}

void VGGame::onStartGameDemoEv(StartGameDemoEv& /*event*/) {
    if (!m_world) {
        return;
    }
    for (const auto& entity : m_world->entities()) {
        // Only ships are started, each given the event directly, so other entities and the
        // managers do not see it.
        if (entity->is(EntityCategory::SPACESHIP)) {
            StartBrainEv start(0, false);
            entity->execEvent(start);
            if (entity->motion() != nullptr) {
                entity->motion()->startAccelUpdates();
            }
        }
    }
}

void VGGame::onDebugBreakEv(DebugBreakEv& /*event*/) {
    platform::debugBreak();
}

// Null is an ordinary answer: several parts exist only between a load and an exit, so callers must
// check or use deliverTo, which ignores a null target. The game keeps ownership, so a pointer must
// not be held past the exit.
EventTarget* VGGame::gameSlot(Receiver slot) const {
    switch (slot) {
    case Receiver::SpaceManager:
        return m_world.get();
    case Receiver::CollisionManager:
        return m_collisionManager.get();
    case Receiver::PlayerManager:
        return m_playerManager.get();
    case Receiver::CockpitViewer:
        return m_cockpitViewer.get();
    case Receiver::InputManager:
        return m_inputManager.get();
    case Receiver::SoundManager:
        return m_soundManager.get();
    case Receiver::WeaponManager:
        return m_weaponManager.get();
    case Receiver::GameCommManager:
        return m_commManager.get();
    case Receiver::WLCamera:
        return m_camera.get();
    case Receiver::TutorialGameTree:
        return m_tutorialGamePart;
    default:
        return nullptr;
    }
}

int VGGame::spawnParticle(int effect, const Vec3d& at, Entity* follow) {
    // Gives -1 when there is no particle manager, which is the case before a load and after the
    // exit.
    return m_particleManager ? m_particleManager->spawn(effect, at, follow) : -1;
}

std::optional<WeaponDisplayInfo> VGGame::weaponDisplay(int weaponId) const {
    return m_weaponManager ? m_weaponManager->weaponDisplay(weaponId) : std::nullopt;
}
