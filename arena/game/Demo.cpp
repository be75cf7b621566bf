/*
 * Runs a self-playing arena game inside the hub's frame. createClient reads where the game goes
 * and calls playDemo, at once or from a timer when the frame is not on the screen yet. playDemo
 * gets both sides from the factory, and startGame builds the game and its scripter, loads them and
 * sends the event that starts the camera flight and the script. endGame takes all this down in
 * reverse, both after a failed load and from the destructor. The module owns the local characters
 * and their types, which the game uses through plain pointers.
 */
#include "arena/game/Demo.h"

#include "arena/game/GameSurface.h"
#include "arena/game/GameWindowFactory.h"
#include "arena/game/GlGameWindow.h"
#include "arena/game/Scripter.h"
#include "arena/game/VGGame.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/MemoryRow.h"
#include "core/tables/TableNames.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "platform/MessageBox.h"

#include <wx/window.h>

namespace {

bool isZero(const Vec3d& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

} // namespace

Demo::CameraPath Demo::readCameraPath(const std::string& scriptPath) {
    const IniFile script(scriptPath);
    CameraPath path;
    // Keys are read as Location1, Location2 and so on until one gives the zero vector, which is
    // also the default for a missing key. With Location3 absent the path has two points even if
    // Location4 exists, and a point exactly at the origin ends the list.
    for (int k = 1;; ++k) {
        const Vec3d point = script.readVector("CameraPath", "Location" + std::to_string(k), {0, 0, 0});
        if (isZero(point)) {
            break;
        }
        path.points.push_back(point);
    }
    path.lookAt = script.readVector("CameraPath", "lookAtPt", {0, 0, 0});
    path.seconds = script.readFloat("CameraPath", "timeToComplete", defaultPathSeconds);
    return path;
}

// Two answers give "T1*dirA*L0*NameA+T2*dirB*L1*NameB+": the index becomes the id and each entry,
// the last included, ends in a plus. No answers give an empty string.
std::string Demo::opponentList(const std::vector<FactoryTypeRecord>& answers) {
    std::string list;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        list += answers[i].typeId + "*" + answers[i].dirName + "*L" + std::to_string(i) + "*" +
                answers[i].typeName + "+";
    }
    return list;
}

Demo::Demo(const ModuleContext& context, ArenaComponents components)
    : Activity(context), m_components(components.withStandIns()) {
    m_moduleName = name;
    m_moduleType = demo;
    GlobalControl* root = m_context.root;
    m_gameFolder = VGGame::gameFolderIn(root != nullptr ? root->dataPath() : std::string("."));
    if (root != nullptr) {
        root->setLevels(1, root->maxLevel());
    }
}

Demo::~Demo() {
    m_waitForFrame.Stop();
    // The game goes before the characters, since it was given pointers to them, and the characters
    // go before the types they were linked to.
    endGame();
    m_moduleWindow = nullptr;
    if (GlobalControl* root = m_context.root) {
        // The user gets back the highest level reached; the demo played level 1.
        root->resetCurrentLevel();
    }
    m_characters.clear();
    m_types.clear();
}

void Demo::registerIn(ModuleRegistry& registry, const ArenaComponents& parts) {
    // The parts are captured by value, so the maker can run long after the caller's object is
    // gone, and each module gets a copy of its own.
    registry.add(name, [parts](const ModuleContext& context) {
        ArenaComponents components = parts;
        components.gameWindow = &makeGameWindow;
        return std::make_unique<Demo>(context, components);
    });
}

void Demo::execEvent(Event& event) {
    // The base class delivers the event first; only then does the module act on its own script
    // event.
    EventTarget::execEvent(event);
    if (event.getId() == StartDemoScriptEv::id) {
        onStartDemoScriptEv(static_cast<StartDemoScriptEv&>(event));
    }
}

void Demo::createButtons(const std::string& layoutPrefix, const std::string& settingsFile, bool restore) {
    sendCreateButtons(layoutPrefix, settingsFile, restore);
}

void Demo::createWindow(CMainFrame& frame) {
    m_frame = &frame;
}

// Sends a request through the root and reads the answers from the same event object once execEvent
// returns. A result that is present holds between one and charactersPerSide records.
std::optional<std::vector<FactoryTypeRecord>> Demo::askFactory(int level, int count) {
    GlobalControl* root = m_context.root;
    if (root == nullptr) {
        return std::nullopt;
    }
    SelectMultipleDEDuAtFactory ask(level, count);
    try {
        root->execEvent(ask);
    } catch (const Exception& error) {
        // Shown once; no game is started on a half answer.
        logError("Demo: the factory could not choose characters: " + error.text());
        platform::messageBox(error.text(), root->getText("WUBSNAME"), platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
        return std::nullopt;
    }
    if (ask.answers.empty()) {
        logError("Demo: the factory has no characters for level " + std::to_string(level) +
                 ": the demo game does not start");
        return std::nullopt;
    }
    // The request's count does not bound the answer here: the local side asks with -1, and six
    // records would be cut to the first four.
    if (ask.answers.size() > static_cast<std::size_t>(charactersPerSide)) {
        ask.answers.resize(charactersPerSide);
    }
    return ask.answers;
}

// Builds a character and a type for each record from rows made in memory. The ids L0, L1 and so on
// follow the order of the answers. Both lists hold unique_ptr, so the type pointer given to a
// character stays valid while the lists grow.
void Demo::makeLocalCharacters(const std::vector<FactoryTypeRecord>& answers) {
    const std::string data = m_context.root != nullptr ? m_context.root->dataPath() : std::string();
    for (std::size_t j = 0; j < answers.size(); ++j) {
        const FactoryTypeRecord& record = answers[j];
        const DbTable character = memoryRow(
            db::DEDU::TABLE, {{db::DEDU::ID, "L" + std::to_string(j)}, {db::DEDU::TYPEID, record.typeId}});
        m_characters.push_back(std::make_unique<Wub>(this, data, character));
        const DbTable type = memoryRow(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, record.typeId},
                                                             {db::WUBTYPES::DIRNAME, record.dirName},
                                                             {db::WUBTYPES::TYPENAME, record.typeName}});
        m_types.push_back(std::make_unique<WubType>(record.typeId, record.dirName, this, type));
        m_characters.back()->setType(m_types.back().get());
    }
}

void Demo::createClient(const std::string& /*layoutPrefix*/, const IniFile& settings, bool restore) {
    if (restore || m_game) {
        return;
    }
    GlobalControl* root = m_context.root;
    if (root == nullptr) {
        return;
    }
    // Read now and copied into the timer's handler below, because the settings are only a
    // reference that may not outlive this call.
    const IniFile::Rect toggleCord = settings.readRect("CLIENTINFO", "TOGGLE_CORD");
    ButtonPressedEv toggle(toggleButton);
    root->execEvent(toggle);
    if (m_frame && !m_frame->IsShownOnScreen()) {
        // The starter module is made before the frame shows, and GL draws only on a window on the
        // screen: the game starts once the frame is up.
        m_waitForFrame.Bind(wxEVT_TIMER, [this, toggleCord](wxTimerEvent&) {
            if (m_frame && !m_frame->IsShownOnScreen()) {
                return;
            }
            // The frame is a weak reference: if it was destroyed while waiting, the timer stops
            // and no game starts.
            m_waitForFrame.Stop();
            if (m_frame) {
                playDemo(toggleCord);
            }
        });
        m_waitForFrame.Start(framePollMs);
        return;
    }
    playDemo(toggleCord);
}

void Demo::playDemo(const IniFile::Rect& toggleCord) {
    if (m_game) {
        return;
    }
    // An earlier attempt may have left characters behind without a game; they would otherwise be
    // added to the new side.
    m_characters.clear();
    m_types.clear();
    const auto opponents = askFactory(opponentLevel, charactersPerSide);
    if (!opponents) {
        return;
    }
    const auto locals = askFactory(localLevel, -1);
    if (!locals) {
        return;
    }
    makeLocalCharacters(*locals);
    startGame(opponentList(*opponents), toggleCord);
}

void Demo::startGame(const std::string& opponents, const IniFile::Rect& toggleCord) {
    GlobalControl* root = m_context.root;
    std::vector<Wub*> wubs;
    for (const auto& character : m_characters) {
        wubs.push_back(character.get());
    }
    LoadGameEv load(wubs);
    load.opponentList = opponents;
    load.podCount = charactersPerSide;
    load.secondCount = charactersPerSide;
    load.gameFolder = m_gameFolder;
    load.gameName = m_gameName;
    load.windowRect = {toggleCord.left, toggleCord.top, toggleCord.right, toggleCord.bottom};
    load.windowStyle = windowStyle;
    load.parentWindow = GlGameWindow::handleOf(m_frame);
    load.windowId = windowId;
    load.ownScene = false;
    load.demo = true;
    // The level is set again right before loading, as it may have changed while the module waited
    // for the frame.
    root->setLevels(1, root->maxLevel());

    m_game = std::make_unique<VGGame>(this, m_gameFolder, m_components);
    VGGame::setCurrent(m_game.get());
    addEventTarget(m_game.get());
    m_scripter = std::make_unique<Scripter>(m_gameFolder, root);
    // The scripter is linked to the game before the load event is sent, so both are in place when
    // it passes.
    m_game->addEventTarget(m_scripter.get());
    try {
        root->execEvent(load);
    } catch (const Exception& error) {
        // A game that could not load (no window, no level) is not left half made.
        logError("Demo: the demo game did not load: " + error.text());
        platform::messageBox(error.text(), root->getText("WUBSNAME"), platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
        endGame();
        return;
    }
    // The load event also carries a result: its window field is read only after delivery has
    // succeeded.
    m_moduleWindow = GlGameWindow::windowOf(load.window);
    relayoutFrame();
    StartDemoScriptEv startScript;
    // Sent through execEvent instead of calling the handler directly, so the targets below this
    // module get the event as well.
    execEvent(startScript);
}

void Demo::onStartDemoScriptEv(StartDemoScriptEv& /*event*/) {
    if (!m_game || !m_scripter) {
        return;
    }
    // The plain joining of folder and file name relies on the folder ending in a separator.
    const CameraPath path = readCameraPath(m_gameFolder + scriptFileName);
    SetCameraPathEv flight(path.points, path.lookAt, path.seconds);
    m_game->execEvent(flight);
    m_scripter->start();
}

// Does nothing without a game, so it can be called again after a failed load.
void Demo::endGame() {
    if (!m_game) {
        return;
    }
    ExitGameEv exit;
    // The exit event goes out while the game and its scripter are still linked, so both can react
    // before they are deleted.
    execEvent(exit);
    // Cleared before the layout runs, so the frame no longer places the game's window.
    m_moduleWindow = nullptr;
    relayoutFrame();
    if (m_scripter) {
        // The scripter is a child of the game, so it is unlinked while the game still exists.
        m_game->removeEventTarget(m_scripter.get());
        m_scripter.reset();
    }
    removeEventTarget(m_game.get());
    // Cleared only when it is this game, so another one that has become current is left alone.
    if (VGGame::current() == m_game.get()) {
        VGGame::setCurrent(nullptr);
    }
    m_game.reset();
}

void Demo::relayoutFrame() {
    // The frame shows the game's child window, or lets it go.
    if (m_frame) {
        m_frame->Layout();
        m_frame->Refresh();
    }
}
