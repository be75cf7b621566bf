// The main frame's commands, its accelerators and popup menu, and the reactions to skin-button
// names.

#include "hub/frame/CMainFrame.h"

#include "hub/app/GUIEventTarget.h"
#include "hub/frame/AgentProgram.h"
#include "hub/frame/FrameAccelerators.h"
#include "hub/frame/FrameCommandIds.h"
#include "hub/frame/HandlerEdge.h"
#include "hub/frame/HelpPageAddress.h"
#include "hub/frame/SkinFile.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/audio/MediaPlayer.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>

namespace {

// A static inside a function is made on first use, so the maker can be set during start-up
// whatever the order of static initialisation. It is empty until setOptionsDialogMaker fills it,
// and all frames share it.
CMainFrame::OptionsDialogMaker& optionsDialogMaker() {
    static CMainFrame::OptionsDialogMaker maker;
    return maker;
}

// The module buttons whose press switches to the module of that name while they are not selected.
struct ModuleButton {
    const char* button;
    const char* module;
};
// secondButtonPass looks a name up here first; a press on one of these buttons while it is
// selected switches nothing.
constexpr ModuleButton unselectedSwitches[] = {{"BUTTON_ALBUM", "Album"},
                                               {"BUTTON_SITE", "Site"},
                                               {"BUTTON_FACTORY", "Factory"},
                                               {"BUTTON_EXCHANGE", "Exchange"}};

} // namespace

// Commands with an action go through bindCommand, so that an Exception or ErrorEv they throw stops
// at atHandlerEdge instead of reaching the toolkit. A new command should be bound the same way.
void CMainFrame::bindCommands() {
    namespace id = frame_command;
    SetAcceleratorTable(frameAcceleratorTable());
    bindCommand(id::startDemoScript, &CMainFrame::startDemoScript);
    bindCommand(id::toggleDesktop, &CMainFrame::toggleDesktop);
    bindCommand(id::toggleConnection, &CMainFrame::toggleConnection);
    bindCommand(id::offerSelected, &CMainFrame::offerSelected);
    bindCommand(id::makeDeal, &CMainFrame::makeDeal);
    bindCommand(id::launchAgent, &CMainFrame::launchAgent);
    bindCommand(id::showOptions, &CMainFrame::showOptions);
    bindCommand(id::toggleViewBackground, &CMainFrame::toggleViewBackground);
    bindCommand(id::requestDownload, &CMainFrame::requestDownload);
    bindCommand(id::requestDesktop, &CMainFrame::requestDesktop);
    // Taken so that nothing else acts on them: the frame has no control bar, Alt+T and Ctrl+F do
    // nothing here.
    for (const int ignored : {id::toggleControlBar, id::altT, id::find}) {
        Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, ignored);
    }
    // These three depend on the exchange, so their enabled and checked states are worked out
    // afresh whenever the toolkit asks, and no copy has to be kept in step.
    for (const int exchange : {id::toggleConnection, id::offerSelected, id::makeDeal}) {
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) {
                event.Enable(commandEnabled(event.GetId()));
                event.Check(commandChecked(event.GetId()));
            },
            exchange);
    }
    Bind(wxEVT_RIGHT_DOWN, &CMainFrame::onRightDown, this);
    Bind(wxEVT_TIMER, &CMainFrame::onDesktopTimer, this, id::desktopTimer);
}

// The member pointer is captured by value, so one wrapper serves every command that takes no
// arguments.
void CMainFrame::bindCommand(int commandId, void (CMainFrame::*command)()) {
    Bind(
        wxEVT_MENU,
        [this, command](wxCommandEvent&) { atHandlerEdge([this, command] { (this->*command)(); }); },
        commandId);
}

void CMainFrame::onRightDown(wxMouseEvent& event) {
    // Without a popup menu the event is skipped and goes on to other handling.
    if (m_popupMenuId == 0) {
        event.Skip();
        return;
    }
    // Menus 130 and 132 are the same one item.
    wxMenu menu;
    menu.Append(frame_command::showOptions, preferencesItem);
    // The place comes from the pointer's screen position, turned into the frame's client
    // coordinates. The menu can live on the stack because PopupMenu returns only after it has
    // closed.
    PopupMenu(&menu, ScreenToClient(wxGetMousePosition()));
}

int CMainFrame::onAreYouMe(int query) {
    // One answer for the socket and the frame: the socket's.
    return platform::SingleInstance::answerFor(platform::SingleInstance::Role::Hub, query);
}

// Gives null without a root, without a target, or when the target is of another type, so callers
// test the result before use.
GUIEventTarget* CMainFrame::guiTarget() const {
    return m_context.root != nullptr ? dynamic_cast<GUIEventTarget*>(m_context.root->guiEventTarget())
                                     : nullptr;
}

// Without a root the event is dropped silently. Callers pass events from their own stack, so a
// receiver must not keep the reference after the call.
void CMainFrame::sendToRoot(Event& event) {
    if (GlobalControl* root = m_context.root) {
        root->execEvent(event);
    }
}

std::string CMainFrame::profileString(const std::string& section, const std::string& key,
                                      const std::string& otherwise) const {
    return m_context.root != nullptr ? m_context.root->getProfileString(section, key, otherwise) : otherwise;
}

// A snapshot of the GUI event target's answers; without a target the state keeps its default
// values. It is taken anew for each question, so a command acts on the exchange as it is at that
// moment.
ExchangeState CMainFrame::exchangeState() const {
    ExchangeState state;
    if (const GUIEventTarget* gui = guiTarget()) {
        state.connected = gui->connected();
        state.offering = gui->offering();
        state.partnerReady = gui->partnerReady();
        state.picked = gui->picked();
        state.partnerOffered = gui->partnerOffered();
        state.offeredWub = gui->offeredWub();
    }
    return state;
}

bool CMainFrame::commandEnabled(int commandId) const {
    return exchangeCommandEnabled(commandId, exchangeState());
}

bool CMainFrame::commandChecked(int commandId) const {
    return exchangeCommandChecked(commandId, exchangeState());
}

void CMainFrame::startDemoScript() {
    StartDemoScriptEv start;
    sendToRoot(start);
}

void CMainFrame::requestDownload() {
    DownloadDeduEv download(true);
    sendToRoot(download);
}

void CMainFrame::requestDesktop() {
    DesktopEv desktop;
    sendToRoot(desktop);
}

// One command serves both directions: connected sends a disconnect, anything else a connect to the
// IP_ADDRESS setting, with "." when there is no root or no such setting.
void CMainFrame::toggleConnection() {
    if (exchangeState().connected) {
        DisconnectEv disconnect("");
        sendToRoot(disconnect);
        return;
    }
    ConnectEv connect(profileString("Settings", "IP_ADDRESS", "."), m_clientFlag ? 1 : 0, "", 0);
    sendToRoot(connect);
}

// While an offer stands, the same command withdraws it, naming the wub that was offered.
void CMainFrame::offerSelected() {
    const ExchangeState state = exchangeState();
    if (state.offering) {
        UnOfferWubEv unOffer(state.offeredWub);
        sendToRoot(unOffer);
        return;
    }
    // The GUI event target fills in the picked character.
    OfferWubEv offer;
    sendToRoot(offer);
}

void CMainFrame::makeDeal() {
    ExchangeDeduEv deal(exchangeState().offeredWub, profileString("Settings", "IP_ADDRESS", "."));
    sendToRoot(deal);
}

// Replaces the maker for later calls of showOptions; a dialog already open is not affected.
void CMainFrame::setOptionsDialogMaker(OptionsDialogMaker maker) {
    optionsDialogMaker() = std::move(maker);
}

void CMainFrame::showOptions() {
    const int templateId = m_context.isHebrew() ? hebrewOptionsTemplate : optionsTemplate;
    std::unique_ptr<wxDialog> dialog;
    // An empty maker and a maker that returns null end alike, with the message instead of a
    // dialog.
    if (const OptionsDialogMaker& maker = optionsDialogMaker()) {
        dialog = maker(*this, templateId);
    }
    if (!dialog) {
        platform::messageBox(noDialogText, "");
        return;
    }
    // ShowModal blocks until the dialog closes; the unique_ptr then destroys it.
    dialog->ShowModal();
}

// The flag flips before the host is looked for, so it changes even when there is no child frame to
// redraw.
void CMainFrame::toggleViewBackground() {
    m_viewBackground = !m_viewBackground;
    GUIEventTarget* gui = guiTarget();
    ChildFrameHost* host = gui != nullptr ? gui->viewers().host() : nullptr;
    if (host == nullptr) {
        return;
    }
    for (CChildFrame* frame : host->frames()) {
        auto* view = dynamic_cast<CQuorvanaView*>(frame->view());
        // Views of another class and frames whose view is not ready are passed over.
        if (view == nullptr || !frame->viewReady()) {
            continue;
        }
        // Only a character the album shows on its series page sits on the page's picture.
        const Wub* character = view->document().character();
        // Both conditions must hold: with the flag on, a character without albumMark still gets no
        // background. The setting comes before the background is loaded and the surfaces restored,
        // and rendering comes last so that it shows the result.
        view->setBackgroundOn(m_viewBackground && character != nullptr && character->albumMark);
        view->loadModuleBackground();
        view->restoreSurfaces();
        view->renderFrame();
    }
}

// Each step of the chain from the target to the view, the character and its type may give null,
// and any null ends the command without closing the frame.
void CMainFrame::launchAgent() {
    GUIEventTarget* gui = guiTarget();
    CQuorvanaView* view = gui != nullptr ? gui->viewers().activeView() : nullptr;
    Wub* character = view != nullptr ? view->document().character() : nullptr;
    const WubType* type = character != nullptr ? typeOf(*character) : nullptr;
    if (type == nullptr) {
        return;
    }
    const std::string value = IniFile(type->getAttributeFile()).readString("WubData", "Agent", "");
    // The agent is built before the frame closes, because the character is reached through the
    // view of that frame. It is started only afterwards, and only with a root to give the profile.
    const AgentProgram agent(character->folder(), type->getFolder(), value);
    view->frame().closeFrame();
    if (m_context.root != nullptr) {
        agent.start(m_context.root->profile());
    }
}

// A press runs through two passes. BUTTON_ALBUM, for example, calls playPressSound in the first
// and switches the module in the second, while BUTTON_ABOUT does all its work in the first. The
// first pass can call off the second through the flag.
void CMainFrame::handleButton(const std::string& name) {
    bool skipSecondPass = false;
    firstButtonPass(name, skipSecondPass);
    if (!skipSecondPass) {
        secondButtonPass(name);
    }
}

void CMainFrame::firstButtonPass(const std::string& name, bool& skipSecondPass) {
    if (name == exitButton) {
        // An exit function that has been set takes the place of ending the main loop.
        if (m_exitProgram) {
            m_exitProgram(0);
        } else if (wxTheApp != nullptr) {
            wxTheApp->ExitMainLoop();
        }
    } else if (name == toggleButton) {
        // In the arena lobby the toggle button does nothing; the module name is compared without
        // regard to case.
        if (m_activeModule &&
            platform::fs::equalsIgnoringCase(m_activeModule->moduleName(), arenaLobbyModule)) {
            skipSecondPass = true;
            return;
        }
        toggleTreeLayout();
    } else if (name == "BUTTON_ABOUT") {
        showHelpPage();
    } else if (name == "BUTTON_MINIMIZE") {
        Iconize(true);
    } else if (name == restoreButton) {
        GUIEventTarget* gui = guiTarget();
        if (ChildFrameHost* host = gui != nullptr ? gui->viewers().host() : nullptr) {
            // The loop runs over its own copy of the list, so restoring a frame cannot disturb it.
            const std::vector<CChildFrame*> frames = host->frames();
            for (CChildFrame* frame : frames) {
                if (frame->isMaximised()) {
                    host->restore(*frame);
                }
            }
        }
    } else {
        // Names without an action above come here, module buttons and unknown names included.
        playPressSound();
    }
}

void CMainFrame::secondButtonPass(const std::string& name) {
    for (const ModuleButton& entry : unselectedSwitches) {
        if (name == entry.button) {
            if (!isButtonSelected(name)) {
                switchModule(name, entry.module, true);
            }
            // A name found in the table ends the pass whether or not it switched.
            return;
        }
    }
    if (name == "BUTTON_WUBNOVAWAR") {
        // This button is not in the table, so pressing it loads the module again even while it is
        // selected.
        switchModule(name, arenaLobbyModule, true);
    } else if (name == "BUTTON_MPWAR") {
        // No module has that name: the steps run and the active module stays.
        switchModule(name, "MpWar", false);
    } else if (name == "BUTTON_OPTIONS") {
        showOptions();
    }
}

// The order matters: the module is loaded first, so that the "Main" skin is activated for the new
// module, and the button is selected by name once both are done.
void CMainFrame::switchModule(const std::string& buttonName, const std::string& moduleName,
                              bool selectButton) {
    if (isButtonSelected(toggleButton)) {
        createTree(m_skinFileName);
    }
    invalidateButtons();
    loadModule(moduleName);
    activateModuleSkin("Main", false);
    // The other buttons keep their state: the GUI event target clears them.
    if (selectButton) {
        setButtonSelected(buttonName, true);
    }
}

// The toggle button's selected state is the layout state: selected means the "Toggle" skin, clear
// means "Main". The choice is written to the active module's own settings file as "1" or "0", so
// each module keeps its own.
void CMainFrame::toggleTreeLayout() {
    const std::string moduleName = m_activeModule ? m_activeModule->moduleName() : std::string();
    IniFile settings(skin::moduleSettingsFile(m_skinFileName, moduleName));
    // In both branches the button changes before the skin loads, so loadSkin already finds the new
    // state.
    if (isButtonSelected(toggleButton)) {
        setButtonSelected(toggleButton, false);
        settings.writeString("CLIENTINFO", "TOGGLE_TREE_ONSTART", "0");
        loadSkin("Main", true, true);
    } else {
        setButtonSelected(toggleButton, true);
        loadSkin("Toggle", true, true);
        settings.writeString("CLIENTINFO", "TOGGLE_TREE_ONSTART", "1");
    }
    // While the tile button is selected the child frames are tiled again, after the new layout has
    // been loaded.
    if (isButtonSelected(tileButton)) {
        GUIEventTarget* gui = guiTarget();
        if (ChildFrameHost* host = gui != nullptr ? gui->viewers().host() : nullptr) {
            host->tile();
        }
    }
}

void CMainFrame::playPressSound() {
    // The Album module stays silent, as does a frame with no press sound set.
    if (m_pressSound.empty() || (m_activeModule && m_activeModule->moduleName() == "Album")) {
        return;
    }
    // Opened once; each press starts it again from the beginning while the program goes on.
    if (!m_pressPlayer) {
        m_pressPlayer = std::make_unique<platform::audio::MediaPlayer>();
        // A file that fails to open leaves the player in place but closed, so later presses stay
        // silent and do not try the file again.
        if (!m_pressPlayer->open(platform::fs::resolvePath(m_pressSound))) {
            return;
        }
    }
    if (m_pressPlayer->isOpen()) {
        m_pressPlayer->playFrom(0);
    }
}

// A nonzero UseHelperAgent setting hands the request to the helper agent, and no page is opened.
void CMainFrame::showHelpPage() {
    if (m_context.root != nullptr && m_context.root->getProfileInt("InstallUS", "UseHelperAgent", 0) != 0) {
        OpenHelperAgentEv helper;
        sendToRoot(helper);
        return;
    }
    HelpPageSource source;
    source.fromCd = m_context.root != nullptr && m_context.root->cdInstallation();
    source.localSitePath = profileString("InstallUS", "LocalSitePath", "");
    source.homeSiteUrl = profileString("InstallUS", "homeSiteUrl", "");
    source.userId = profileString("InstallUS", "User_id", "");
    if (m_activeModule) {
        source.helpPage = IniFile(skin::moduleSettingsFile(m_skinFileName, m_activeModule->moduleName()))
                              .readString("Help", "HelpPage", "");
    }
    // The address is worked out before the switch to the Site module, because the help page
    // belongs to the module active at the press; afterwards the lookup would find Site's own.
    const std::string address = helpPageAddress(source);
    // Going through handleButton switches to Site unless its button is already selected. The
    // navigation is sent after that, so that the module is loaded when the event arrives.
    handleButton("BUTTON_SITE");
    NavigateToSiteEv navigate(address);
    sendToRoot(navigate);
}
