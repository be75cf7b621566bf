/*
 * Runs the lobby from choosing characters to the end of a game. Picks arrive as events, and the
 * energy totals of the chosen ones go to the page by script. A start checks those choices, closes
 * the selection and asks for opponents by one of three routes; beginGame then makes the game, or
 * abandonGame gives the start up. m_selectionOpen and m_awaitingOpponents mark the phase, and
 * m_game is set only between beginGame and dropGame. Characters are held as plain pointers that
 * the lobby does not own, so they have to be let go before a character leaves the collection.
 */
#include "arena/lobby/WubNovaWar.h"

#include "arena/game/Demo.h"
#include "arena/game/GameSurface.h"
#include "arena/game/GameWindowFactory.h"
#include "arena/game/VGGame.h"
#include "arena/lobby/LobbyAddresses.h"
#include "arena/lobby/LobbyRows.h"
#include "arena/lobby/WubNovaWarWnd.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/SpaceManager.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "hub/dialogs/SkinMessageBox.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "online/modules/ModulePages.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"

#include <wx/window.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int wonSound = 4;

// The location code is compared without regard to case, so "C" and "c" both count.
bool isInCollection(const Wub& wub) {
    return platform::fs::equalsIgnoringCase(wub.getLocation(), "c");
}

// Null when the character has no type or its type is not a WubType, so callers test the result
// before reading fields.
const WubType* typeOf(const Wub& wub) {
    return dynamic_cast<const WubType*>(wub.type());
}

} // namespace

WubNovaWar::WubNovaWar(const ModuleContext& context, ArenaComponents components,
                       HtmlCtrl::PageWindowFactory pages)
    : Activity(context), m_components(components.withStandIns()), m_pages(std::move(pages)) {
    m_moduleName = name;
    m_moduleType = arenaLobby;
    // Events may arrive before createWindow and createClient have run. The handlers therefore test
    // the page window, and the selection starts closed.
    on<&WubNovaWar::onPickedWubEv>();
    on<&WubNovaWar::onActivateWubEv>();
    on<&WubNovaWar::onStartGameRunEv>();
    on<&WubNovaWar::onExitGameEv>();
    on<&WubNovaWar::onWonWubOnGameEv>();
    on<&WubNovaWar::onGameOverEv>();
    on<&WubNovaWar::onButtonPressedEv>();
}

WubNovaWar::~WubNovaWar() {
    // The game goes first, while the lobby it was given and the page window still exist.
    // m_moduleWindow came from the page window and is cleared before that is destroyed.
    dropGame();
    m_moduleWindow = nullptr;
    m_pageWindow.reset();
    // Nothing ever raised the process's priority: there is nothing to put back.
}

void WubNovaWar::registerIn(ModuleRegistry& registry, const ArenaComponents& parts) {
    registry.add(name, [parts](const ModuleContext& context) {
        // parts is captured by value, so it outlives the caller's argument. Each lobby works on
        // its own copy, in which the window maker is replaced.
        ArenaComponents components = parts;
        components.gameWindow = &makeGameWindow;
        return std::make_unique<WubNovaWar>(context, components);
    });
}

void WubNovaWar::execEvent(Event& event) {
    EventTarget::execEvent(event);
}

void WubNovaWar::createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                               bool restore) {
    sendCreateButtons(layoutPrefix, settingsFile, restore);
}

void WubNovaWar::createWindow(CMainFrame& frame) {
    m_frame = &frame;
    attachTo(&frame);
}

// Makes the page window without loading a page; createClient does that and needs this call first.
// A second call destroys the former window once the new one exists.
void WubNovaWar::attachTo(wxWindow* parent) {
    m_pageWindow = std::make_unique<WubNovaWarWnd>(m_context.root, m_pages, this);
    m_pageWindow->setParent(parent);
}

// Gives an empty text without a root, which is also the default for a missing key, so callers
// cannot tell the two apart.
std::string WubNovaWar::profileValue(const std::string& key) const {
    GlobalControl* root = m_context.root;
    return root != nullptr ? root->getProfileString(platform::Profile::installUS, key, "") : std::string();
}

std::string WubNovaWar::text(const std::string& id) const {
    return m_context.root != nullptr ? m_context.root->getText(id) : std::string();
}

void WubNovaWar::showMessage(const std::string& textId) const {
    SkinMessageBox::show(text(textId), "");
}

void WubNovaWar::setGameFolder() {
    m_gameFolder =
        VGGame::gameFolderIn(m_context.root != nullptr ? m_context.root->dataPath() : std::string("."));
}

bool WubNovaWar::startPageExists() const {
    // The error_code overload turns a failed lookup into false instead of an exception. False
    // keeps the selection closed, so no character can be added without a start page on disk.
    std::error_code error;
    return !m_mainPagePath.empty() &&
           std::filesystem::is_regular_file(platform::fs::resolvePath(m_mainPagePath), error);
}

// The page path has to be settled first: it decides whether the selection opens and is what the
// page window loads.
void WubNovaWar::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    const std::string page = settings.readString("MAIN_PAGE", "Page", "");
    try {
        m_mainPagePath = module_pages::startAddress(page, profileValue("QuorvanaPath"));
    } catch (const module_pages::PageOutsideInstallation& error) {
        logError(std::string("WubNovaWar: ") + error.what() + " (" + settings.getFileName() + ")");
        // An empty path makes startPageExists false, so the lobby still opens but its selection
        // stays closed.
        m_mainPagePath.clear();
    }
    m_selectionOpen = startPageExists();
    if (m_pageWindow) {
        m_moduleWindow = m_pageWindow->createClient(layoutPrefix, settings, restore, m_mainPagePath);
    }
    // Only a fresh opening changes the tree's selection; a restored lobby leaves it as it is.
    if (!restore && m_context.root != nullptr) {
        SelectTreeItemEv clear(0);
        m_context.root->execEvent(clear);
    }
    setGameFolder();
    const IniFile gameSettings(m_gameFolder + "WUBNovaWar.ini");
    // The value is read as a float and cut to an int: 1 turns the debug list on, while 0.5 becomes
    // 0 and leaves it off.
    m_useHardcodedServerList =
        static_cast<int>(gameSettings.readFloat("Debug", "ServerDeduHardcoded", 0)) != 0;
    // Only exactly 1.0 keeps the wins. A missing key counts as 1.0, while 0 or 2 turns this off.
    m_keepWonOnHealthLoss = gameSettings.readFloat("Debug", "winDEDuOnGameLost", 1.0) == 1.0;
}

void WubNovaWar::onButtonPressedEv(ButtonPressedEv& event) {
    onButton(event.buttonName);
}

void WubNovaWar::onButton(const std::string& buttonName) {
    if (buttonName == "BUTTON_ADDWUB") {
        // updateWubValues does not test the limit itself, so its callers do: with five chosen, a
        // sixth is refused here.
        if (m_chosenDedu.size() >= maxChosen) {
            showMessage("STARTGAMETEXT");
        } else {
            updateWubValues();
        }
    } else if (buttonName == "BUTTON_CANCEL") {
        clearSelection();
    } else if (buttonName == "BUTTON_STARTGAME") {
        startGame();
    }
}

// Forgets the choice and its sums but keeps m_pickedWub, so the character picked last can be added
// again without a new pick.
void WubNovaWar::clearSelection() {
    m_chosenDedu.clear();
    m_stakeDedu.clear();
    m_shieldSum = 0;
    m_timeSum = 0;
    m_weaponSum = 0;
    if (m_awaitingOpponents) {
        // The server has not answered yet: the start is given up and the user may choose again.
        m_awaitingOpponents = false;
        m_selectionOpen = startPageExists();
    }
    if (m_pageWindow) {
        // The cleared sums are not sent by script; the start page is loaded again instead.
        m_pageWindow->navigate(m_mainPagePath, false);
    }
}

// True means the checks passed, not that a character was added: with the page not ready or the
// selection closed the lists stay as they were, yet WUBSelectedEv is still scheduled.
bool WubNovaWar::updateWubValues() {
    if (m_pickedWub != nullptr) {
        const std::string id = m_pickedWub->getId();
        for (const Wub* chosen : m_chosenDedu) {
            // Compared by id, not by pointer, so two objects for the same character count as one.
            if (chosen->getId() == id) {
                showMessage("ChooseTwice");
                return false;
            }
        }
    }
    if (m_pickedWub == nullptr || m_pickedWub->getId().empty()) {
        showMessage("SELECTOWNEDWUB");
        return false;
    }
    Wub& wub = *m_pickedWub;
    const WubType* type = typeOf(wub);
    if (m_pageWindow && m_pageWindow->pageReady() && m_selectionOpen) {
        m_chosenDedu.push_back(&wub);
        // The stake is a second list because reportStakeLost empties it on its own, leaving the
        // chosen ones in place.
        m_stakeDedu.push_back(&wub);
        m_pageWindow->runPageScript("changeImageNumber()");
        const auto field = [type](const char* column) {
            // Without a type each field is empty, which atoi and atof read as 0, so the sums stay
            // unchanged.
            return type != nullptr ? type->getField(column) : std::string();
        };
        m_shieldSum += std::atoi(field(db::WUBTYPES::SHIELDENERGY).c_str());
        m_pageWindow->runPageScript(
            lobby_pages::statement("setWubShieldValue", {std::to_string(m_shieldSum)}));
        m_timeSum += std::atoi(field(db::WUBTYPES::TIMEENERGY).c_str());
        m_pageWindow->runPageScript(lobby_pages::statement("setWubTimeValue", {std::to_string(m_timeSum)}));
        // The field holds hundredths, and the running sum is capped: at 2.60 a field of 85 adds
        // 0.85, and the resulting 3.45 is held at 3.00.
        m_weaponSum += static_cast<float>(std::atof(field(db::WUBTYPES::WEAPONENERGY).c_str()) / 100.0);
        if (m_weaponSum >= maxWeaponSum) {
            m_weaponSum = maxWeaponSum;
        }
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(m_weaponSum));
        m_pageWindow->runPageScript(lobby_pages::statement("setWubWeaponValue", {shown}));
    }
    if (m_context.root != nullptr) {
        // The tutorial waits for it; it must not arrive inside this button's handling.
        m_context.root->addTimer(std::make_unique<WUBSelectedEv>(wub.getId(), wub.getTypeId()), 0, 0);
    }
    return true;
}

// The pick is remembered even when no picture can be shown for it, and a null pick clears the
// former one. Only the picture needs a ready page, an open selection and a character of the
// collection.
void WubNovaWar::onPickedWubEv(PickedWubEv& event) {
    m_pickedWub = event.wub;
    if (m_pickedWub != nullptr && m_pageWindow && m_pageWindow->pageReady() && isInCollection(*m_pickedWub) &&
        m_selectionOpen && !m_skipNextPicture) {
        if (const WubType* type = typeOf(*m_pickedWub)) {
            // The parts are joined without a separator, so the folder has to end in one: "Kiwi/"
            // and "Kiwi" give "Kiwi/picKiwi.gif".
            const std::string picture = type->getFolder() + "pic" + type->getFolderName() + ".gif";
            m_pageWindow->runPageScript(
                lobby_pages::statement("setNewWubImage", {lobby_pages::toPagePath(picture)}));
        }
    }
    // The mark set by onActivateWubEv covers one pick event only, whether or not that pick could
    // have shown a picture.
    m_skipNextPicture = false;
}

// Adds the picked character without the add button, under the same limit of five.
void WubNovaWar::onActivateWubEv(ActivateWubEv& /*event*/) {
    if (m_pickedWub == nullptr || !m_selectionOpen || !isInCollection(*m_pickedWub)) {
        return;
    }
    if (m_chosenDedu.size() >= maxChosen) {
        showMessage("StartGameText");
        return;
    }
    updateWubValues();
    m_skipNextPicture = true;
    // The pick is used up even when updateWubValues refused it, so the next add needs a new pick
    // event.
    m_pickedWub = nullptr;
}

void WubNovaWar::startGame() {
    m_gameName = gameNameText;
    setGameFolder();
    GlobalControl* root = m_context.root;
    // A running game or a start still waiting makes another press do nothing, without a message.
    if (root == nullptr || m_game || m_awaitingOpponents) {
        return;
    }
    // After clearSelection the sum is 0, below 0.2, so an empty choice is stopped here, before the
    // list is looked at.
    if (m_weaponSum < minWeaponSum) {
        showMessage("WEAPONPOWERTOOLOW");
        return;
    }
    if (m_chosenDedu.empty()) {
        showMessage("NoDeduSelected");
        return;
    }
    if (!m_pageWindow) {
        return;
    }
    // Both flags are set before the opponents are asked for, because beginGame refuses to make a
    // game unless m_awaitingOpponents is true.
    m_selectionOpen = false;
    m_awaitingOpponents = true;
    if (root->cdInstallation()) {
        // This route is answered within execEvent, so the answers can be read right after it. The
        // other two hand an address to the page window.
        SelectMultipleDEDuAtFactory ask(root->currentLevel(), -1);
        try {
            root->execEvent(ask);
        } catch (const Exception& error) {
            // No game is made on a failed question: the user may choose and start again.
            abandonGame(error.text());
            return;
        }
        m_pageWindow->startGameFromList(Demo::opponentList(ask.answers),
                                        static_cast<int>(m_chosenDedu.size()),
                                        static_cast<int>(ask.answers.size()));
    } else if (!m_useHardcodedServerList) {
        std::vector<std::string> ids;
        for (const Wub* wub : m_chosenDedu) {
            ids.push_back(wub->getId());
        }
        m_pageWindow->navigate(
            lobby_pages::serverListRequest(profileValue("HomeSiteURL"), profileValue("User_id"), ids), true);
    } else {
        // The list is read at each start, while the switch that selects this route is read only in
        // createClient. A changed list therefore applies without opening the lobby again, a
        // changed switch does not.
        const IniFile gameSettings(m_gameFolder + "WUBNovaWar.ini");
        m_pageWindow->navigateCompleted(
            profileValue("HomeSiteURL") + "\\" + "loadGame.htm" +
            gameSettings.readString("Debug", "ServerDeduList", defaultServerList));
    }
}

// An answer that comes twice, or after clearSelection gave the start up, finds m_awaitingOpponents
// false and makes no game.
bool WubNovaWar::beginGame() {
    GlobalControl* root = m_context.root;
    if (!m_awaitingOpponents || m_game || root == nullptr) {
        return false;
    }
    m_awaitingOpponents = false;
    EnableInputEv inputOff(0);
    root->execEvent(inputOff);
    m_game = std::make_unique<VGGame>(this, m_gameFolder, m_components);
    VGGame::setCurrent(m_game.get());
    // As a child target the game receives the events passed to the lobby. dropGame undoes these
    // steps in reverse order.
    addEventTarget(m_game.get());
    return true;
}

// Serves both a failed question, when no game exists yet, and a game that did not load. This
// function does not clear the chosen characters itself.
void WubNovaWar::abandonGame(const std::string& why) {
    logError("WubNovaWar: the game did not start: " + why);
    if (m_game) {
        // The game takes down what it had made of itself.
        ExitGameEv exit;
        m_game->execEvent(exit);
    }
    dropGame();
    m_awaitingOpponents = false;
    m_selectionOpen = startPageExists();
    if (GlobalControl* root = m_context.root) {
        EnableInputEv inputOn(1);
        root->execEvent(inputOn);
    }
    showStartButtons(true);
    // The message comes last, so anything handled while it is open meets a lobby that is ready for
    // another start.
    SkinMessageBox::show(why, text("WUBSNAME"));
}

void WubNovaWar::showStartButtons(bool show) {
    // m_frame is a weak reference and turns null when the frame is destroyed.
    if (m_frame) {
        for (const char* button : {"BUTTON_ADDWUB", "BUTTON_STARTGAME", "BUTTON_CANCEL"}) {
            m_frame->showMainFrameButton(button, show);
        }
    }
}

void WubNovaWar::dropGame() {
    if (!m_game) {
        return;
    }
    // The game must leave the target list before it is deleted, or the next event would reach a
    // dead object.
    removeEventTarget(m_game.get());
    // The current game is cleared only if it is still this one, so another game's entry is left
    // alone.
    if (VGGame::current() == m_game.get()) {
        VGGame::setCurrent(nullptr);
    }
    m_game.reset();
}

void WubNovaWar::onStartGameRunEv(StartGameRunEv& /*event*/) {
    if (m_game && m_pageWindow) {
        m_pageWindow->addDedu(m_game->getOpponentDedu());
    }
}

// With the debug server list on, captures are not recorded, so such a game brings no recorded wins
// or losses.
void WubNovaWar::onWonWubOnGameEv(WonWubOnGameEv& event) {
    if (m_useHardcodedServerList || event.wub == nullptr || event.player == nullptr || !m_game) {
        return;
    }
    // The owner is looked up through the pod's entity name. It stays 0 when there is no world or
    // no such pod, and the capture is recorded all the same.
    int ownerKind = 0;
    if (SpaceManager* world = m_game->world()) {
        if (const Entity* pod = world->getEntityByName(event.wub->gameEntityName())) {
            ownerKind = pod->ownerKind();
        }
    }
    recordCapture({event.wub->getId(), event.wub->getTypeId(), event.player->kind, ownerKind});
}

// Only the local player taking an opponent's pod is a win; every other pair of kinds goes to the
// lost records.
void WubNovaWar::recordCapture(const GameResultRecord& record) {
    if (record.capturingKind == Player::local && record.ownerKind == Player::opponent) {
        m_wonRecords.push_back(record);
        if (EventTarget* sound = m_game ? m_game->soundManager() : nullptr) {
            sound->addTimer(std::make_unique<SoundEv>(wonSound), 0, 0);
        }
        return;
    }
    if (m_pageWindow) {
        // Worked out again at each loss, because the number of characters held may have changed
        // since the last one.
        m_pageWindow->setTakeLostDedu(lossesApply());
    }
    m_lostRecords.push_back(record);
}

void WubNovaWar::onGameOverEv(GameOverEv& event) {
    showGameLog(event);
}

void WubNovaWar::onExitGameEv(ExitGameEv& /*event*/) {
    if (!m_game) {
        return;
    }
    dropGame();
    if (m_pageWindow) {
        m_pageWindow->clearGameDedu();
        // These lists and m_pickedWub hold plain pointers, so they let go of a character before
        // the event that removes it is sent.
        m_chosenDedu.clear();
        m_stakeDedu.clear();
        // The characters lost in the game leave the collection now that no part of it is left.
        for (const std::string& id : m_pageWindow->takeLostRemovals()) {
            if (m_pickedWub != nullptr && m_pickedWub->getId() == id) {
                m_pickedWub = nullptr;
            }
            if (GlobalControl* root = m_context.root) {
                RemoveWubfromTreeEv remove(id);
                root->execEvent(remove);
            }
        }
    }
    if (m_frame) {
        m_frame->Refresh(true);
        m_frame->Update();
        m_frame->SetCursor(wxCursor(wxCURSOR_ARROW));
    }
}

// Example: with 13 ids allocated and two of them waiting for removal, 13 - 1 - 2 gives 10. Without
// a root or a store the count is 0.
int WubNovaWar::ownedCount() const {
    const Wubker* wubker = m_context.root != nullptr ? m_context.root->wubker() : nullptr;
    if (wubker == nullptr) {
        return 0;
    }
    // The characters lost in this game leave the collection only when the game has gone: they
    // count as gone already.
    int held = wubker->allocatedCount() - 1;
    if (m_pageWindow) {
        for (const std::string& id : m_pageWindow->lostRemovals()) {
            // An id that the store has already released is not in allocatedCount, so it must not
            // be subtracted again.
            held -= wubker->isAllocated(id) ? 1 : 0;
        }
    }
    return std::max(0, held);
}

// The count must exceed ten: at level 2, 12 allocated ids with none waiting give 11 and losses
// apply, while 11 ids give 10 and they do not.
bool WubNovaWar::lossesApply() const {
    return m_context.root != nullptr && m_context.root->currentLevel() >= 2 && ownedCount() > 10;
}
