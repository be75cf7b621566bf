/*
 * Turns the application's events into what the user sees: changes in the collection tree,
 * character viewers, dialogs and the state of main frame buttons. execEvent lets the base class
 * handle an event first, then picks a handler by id; some handlers write their answer back into
 * the event. The picked and offered characters, with the flags for connection, partner and offers,
 * carry an exchange from one event to the next. Settings and texts come from the parent
 * GlobalControl and the tree from the running main frame; either can be absent, and the handlers
 * then do less or use defaults.
 */
#include "hub/app/GUIEventTarget.h"

#include "hub/app/CQuorvanaApp.h"
#include "hub/app/DeviceGuidBytes.h"
#include "hub/app/MainFrameButtons.h"
#include "hub/app/PopUpScheduler.h"
#include "hub/app/ReceivedPackage.h"
#include "hub/app/SignUp.h"
#include "hub/dialogs/AgentOptionsDialog.h"
#include "hub/dialogs/SkinMessageBox.h"
#include "hub/frame/CMainFrame.h"
#include "hub/frame/SkinButton.h"
#include "hub/tree/CTreeViewDedu.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/TypeOfWub.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/Events.h"
#include "core/events/MultiplayerClientEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/settings/UrlCoder.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/PathJoin.h"
#include "platform/Profile.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr const char* installUS = platform::Profile::installUS;
// Toggle buttons that belong to an open viewer: onWubViewerEv flips them, and CloseWubEv releases
// those still pressed.
constexpr const char* viewerButtons[] = {"BUTTON_TOGGLEROTATE", "BUTTON_LIGHTRED", "BUTTON_LIGHTGREEN"};
// Windows virtual key codes, handed to the view's onKeyDown as if the user had pressed the arrow
// keys.
constexpr int vkUp = 0x26;
constexpr int vkDown = 0x28;

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return platform::fs::equalsIgnoringCase(a, b);
}

// A name from a table or a package that is to name a file inside a given folder: no folders, no
// drive, no way up.
bool isPlainRelativeName(const std::string& name) {
    // A leading slash would make the path absolute and a colon could name a drive, so either would
    // lead out of the folder the name is joined to.
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // Checks the name part by part, split at both kinds of slash. A part that is exactly ".."
    // fails, so "talk/../a.txt" is refused while "talk/a.txt" and "a..b" pass. When no slash is
    // left, min turns npos into the length of the name, so the last part is checked too and the
    // loop then ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

GUIEventTarget::GUIEventTarget(EventTarget* parent, ViewerContext viewers,
                               std::function<std::string()> skinFile)
    : EventTarget(parent, "GUIEventTarget"), m_viewers(std::move(viewers), std::move(skinFile)),
      m_pages(HtmlCtrl::webKitPages()), m_runModal([](wxDialog& dialog) { return dialog.ShowModal(); }),
      m_ready(isAppReady), m_display([]() -> DisplaySetup* {
          // Looked up at each call, not once at construction, so a display that appears later is
          // found. Under another application class, or before startup exists, the result is null
          // and the game handlers skip the display.
          const auto* app = dynamic_cast<const CQuorvanaApp*>(wxApp::GetInstance());
          return app != nullptr && app->startup() != nullptr ? app->startup()->display() : nullptr;
      }) {
    // A missing setting counts as ".", so only the exact text MONO selects 1.
    m_colorModel = profileString("ColorModel", ".") == "MONO" ? 1 : 2;
}

GUIEventTarget::~GUIEventTarget() {
    // The banner is the one modeless dialog whose pointer is kept, and it could otherwise stay
    // open after this object has gone.
    if (HtmlDialog* banner = m_banner.get()) {
        banner->Destroy();
    }
}

// Null if no source was set or if the source has no scheduler yet, so callers must check the
// result.
PopUpScheduler* GUIEventTarget::scheduler() const {
    return m_scheduler ? m_scheduler() : nullptr;
}

// Null if the parent is not a GlobalControl; the helpers for settings and texts below then return
// their default or an empty text.
GlobalControl* GUIEventTarget::root() const {
    return dynamic_cast<GlobalControl*>(parent());
}

// Asked for at each use rather than stored, so no pointer is left over from a frame that has
// closed.
CTreeViewDedu* GUIEventTarget::tree() const {
    CMainFrame* frame = CMainFrame::running();
    return frame != nullptr ? frame->treeView() : nullptr;
}

std::string GUIEventTarget::profileString(const std::string& key, const std::string& defaultValue) const {
    const GlobalControl* control = root();
    return control != nullptr ? control->getProfileString(installUS, key, defaultValue) : defaultValue;
}

int GUIEventTarget::profileInt(const std::string& key, int defaultValue) const {
    const GlobalControl* control = root();
    return control != nullptr ? control->getProfileInt(installUS, key, defaultValue) : defaultValue;
}

std::string GUIEventTarget::text(const std::string& id) const {
    const GlobalControl* control = root();
    return control != nullptr ? control->getText(id) : std::string();
}

bool GUIEventTarget::hebrew() const {
    const GlobalControl* control = root();
    return control != nullptr && control->isHebrew();
}

// Returns the part in front of a page name: the local site folder for a CD installation, otherwise
// the home site's address. Both end in a separator, so callers append the page name directly.
std::string GUIEventTarget::helpBase() const {
    const GlobalControl* control = root();
    if (control != nullptr && control->cdInstallation()) {
        return platform::fs::withSeparator(profileString("LocalSitePath", ""));
    }
    return profileString("HomeSiteURL", "") + "//";
}

HtmlDialog* GUIEventTarget::showModeless(HtmlDialog::Kind kind, const std::string& address, bool inHebrew) {
    // On the heap because it stays open after this function returns, unlike the modal dialogs,
    // which live on the stack while m_runModal runs them.
    auto* dialog = new HtmlDialog(kind, address, CMainFrame::running(), inHebrew, m_pages);
    dialog->CentreOnScreen();
    dialog->Show();
    return dialog;
}

void GUIEventTarget::repaintFrame() const {
    if (CMainFrame* frame = CMainFrame::running()) {
        frame->Refresh();
    }
}

void GUIEventTarget::execEvent(Event& event) {
    // The base class goes first, so the handlers below see the event as it leaves it.
    EventTarget::execEvent(event);
    // The static casts rest on the id alone: an event sent with the id of another class would be
    // read as the wrong type.
    switch (event.getId()) {
    case AllocWUBEv::id:
        onAllocWUBEv(static_cast<AllocWUBEv&>(event));
        break;
    case ErrorEv::id:
        onErrorEv(static_cast<ErrorEv&>(event));
        break;
    case AddWUBEv::id:
        onAddWUBEv(static_cast<AddWUBEv&>(event));
        break;
    case CheckSeriesCompleteEv::id:
        onCheckSeriesCompleteEv(static_cast<CheckSeriesCompleteEv&>(event));
        break;
    case OpenWubEv::id:
        onOpenWubEv(static_cast<OpenWubEv&>(event));
        break;
    case ConnectEv::id:
        m_connected = true;
        break;
    case DisconnectEv::id:
    case PartnerLeftEv::id:
    case PartnerLostEv::id:
        clearExchange();
        break;
    case PartnerReadyEv::id:
        m_partnerReady = true;
        break;
    case PickedWubEv::id: {
        auto& picked = static_cast<PickedWubEv&>(event);
        m_pickedWub = TreePick(picked.wub, picked.item, tree());
        m_picked = true;
        break;
    }
    case OfferWubEv::id:
        onOfferWubEv(static_cast<OfferWubEv&>(event));
        break;
    case UnOfferWubEv::id:
        m_offering = false;
        break;
    case ExchangeDeduEv::id:
        onExchangeDeduEv(static_cast<ExchangeDeduEv&>(event));
        break;
    case RemoteExchangeDeduEv::id:
        onRemoteExchangeDeduEv(static_cast<RemoteExchangeDeduEv&>(event));
        break;
    case RemoteOfferedEv::id:
        // Checked by dynamic_cast, so an event that has this id but is of another class is ignored
        // instead of misread.
        if (auto* offered = dynamic_cast<RemoteOfferedEv*>(&event)) {
            onRemoteOffered(RemoteOfferedEv::textOf(offered->shownName));
        }
        break;
    case CloseWubEv::id:
        for (const char* name : viewerButtons) {
            if (isMainFrameButtonSelected(name)) {
                setMainFrameButtonSelected(name, false);
            }
        }
        break;
    case CreateButtonsEv::id:
        onCreateButtonsEv(static_cast<CreateButtonsEv&>(event));
        break;
    case ButtonPressedEv::id:
        if (traceEnabled()) {
            traceLine("GUI->ButtonPressedEv\n");
        }
        if (CMainFrame* frame = CMainFrame::running()) {
            frame->handleButton(static_cast<ButtonPressedEv&>(event).buttonName);
        }
        break;
    case DesktopEv::id:
        onDesktopEv();
        break;
    case AgentEv::id:
        onAgentEv();
        break;
    case OpenAgentEv::id:
        onOpenAgentEv(static_cast<OpenAgentEv&>(event));
        break;
    case LoadModuleEv::id:
        onLoadModuleEv(static_cast<LoadModuleEv&>(event).moduleName);
        break;
    case AgentOptionsEv::id:
        onAgentOptionsEv(static_cast<AgentOptionsEv&>(event));
        break;
    case RemoveWubfromTreeEv::id:
        onRemoveWubfromTreeEv(static_cast<RemoveWubfromTreeEv&>(event));
        break;
    case SetWubLocationEv::id:
        if (CTreeViewDedu* view = tree()) {
            const auto& location = static_cast<SetWubLocationEv&>(event);
            view->showWubLocation(location.location, location.wubId);
        }
        break;
    case SelectTreeItemEv::id:
        if (CTreeViewDedu* view = tree()) {
            view->selectFirstWub(static_cast<SelectTreeItemEv&>(event).select);
        }
        break;
    case LoadGameEv::id:
        onLoadGameEv(static_cast<LoadGameEv&>(event));
        break;
    case ExitGameEv::id:
        onExitGameEv();
        break;
    case WubViewerEv::id:
        onWubViewerEv(static_cast<WubViewerEv&>(event).command);
        break;
    case EnableInputEv::id:
        if (CMainFrame* frame = CMainFrame::running()) {
            // Zero turns input off, which leaves only the exit usable; other values restore the
            // frame.
            frame->setExitOnly(static_cast<EnableInputEv&>(event).on == 0);
        }
        break;
    case RegisterAtSiteEv::id:
        if (GlobalControl* control = root()) {
            // The outcome goes back to the sender in the event; without a root the event keeps the
            // result it came with.
            static_cast<RegisterAtSiteEv&>(event).result =
                signUp(*control, SignUpWindows {m_pages, m_runModal, CMainFrame::running()});
        }
        break;
    case MpStarterHelpEv::id:
        showMpStarterHelp();
        break;
    case DirectConnectFailedEv::id:
        askAlwaysThroughServer();
        break;
    default:
        break;
    }
}

void GUIEventTarget::onAllocWUBEv(AllocWUBEv& event) {
    // Characters can be announced before the application has finished starting, and nothing is
    // drawn until then. An empty m_ready counts as not ready.
    if (!m_ready || !m_ready()) {
        return;
    }
    // With a zero flag or no character the tree stays as it is, but the frame is still repainted.
    if (event.flag != 0 && event.wub != nullptr) {
        if (CTreeViewDedu* view = tree()) {
            view->addArrivedWub(*event.wub);
        }
    }
    repaintFrame();
}

void GUIEventTarget::onErrorEv(const ErrorEv& event) {
    const std::string line = event.message + ". Log Desc:" + event.text;
    // Logged before the box opens, so the entry is there while the box waits for an answer.
    logError(line);
    if (traceEnabled()) {
        traceLine(line);
    }
    platform::messageBox(event.message, errorCaption, platform::MessageBoxButtons::Ok);
}

void GUIEventTarget::onAddWUBEv(AddWUBEv& event) {
    if (event.dedu) {
        // Kept for onRemoteExchangeDeduEv, which clears it before it installs a package and
        // announces it afterwards.
        m_addedId = event.dedu->getField(db::DEDU::ID);
    }
    PopUpScheduler* messages = scheduler();
    const GlobalControl* control = root();
    if (!event.popData || messages == nullptr || control == nullptr) {
        return;
    }
    const DbTable& added = *event.popData;
    // A package without a pop-up text brings an empty row: nothing to keep.
    if (added.getField(db::POPDATA::SUBJECT).empty()) {
        return;
    }
    const std::string text = UrlCoder(control->language()).decode(added.getField(db::POPDATA::TALKTEXT));
    // The message table lives in the installation folder; a fresh installation has none yet, and
    // an empty file takes its header from the schema with the first row.
    const std::string folder = control->installPath();
    const std::string path = platform::fs::resolvePath(platform::fs::joinPath(folder, popDataTable, '/'));
    if (!platform::fs::resolveExistingPath(path)) {
        // Append mode creates a missing file and would not cut short one that is already there.
        std::ofstream(path, std::ios::binary | std::ios::app).flush();
    }
    DbTable table(popDataTable, folder);
    table.setField(db::POPDATA::TALKTEXT, text);
    table.setField(db::POPDATA::FREQUENCY, "POP");
    table.setField(db::POPDATA::PWHERE, added.getField(db::POPDATA::PWHERE));
    table.setField(db::POPDATA::SUBJECT, added.getField(db::POPDATA::SUBJECT));
    // The scheduler sees the row first, and only a row it accepts is added to the file.
    if (messages->addPopRow(table)) {
        table.addRecord();
    }
}

void GUIEventTarget::onCheckSeriesCompleteEv(CheckSeriesCompleteEv& event) {
    Series* series = event.series;
    if (series == nullptr || series->isMarkedComplete() || !series->isComplete()) {
        return;
    }
    // Marked before the page is looked for, so a later check returns early even if this series has
    // no page and nothing was shown.
    series->markComplete();
    const std::string name = series->getName();
    const GlobalControl* control = root();
    if (control == nullptr || !isPlainRelativeName(name + ".html")) {
        return;
    }
    const auto page =
        platform::fs::resolveExistingPath(platform::fs::joinPath(control->installPath(), name + ".html"));
    if (!page) {
        return;
    }
    // Can live on the stack because m_runModal returns only once the dialog has ended.
    HtmlDialog dialog(HtmlDialog::Kind::seriesComplete, *page, CMainFrame::running(), hebrew(), m_pages);
    m_runModal(dialog);
}

void GUIEventTarget::onOpenWubEv(OpenWubEv& event) {
    // Desktop mode and the agents' own mark on a character come with the desktop agent; until
    // then every character opens in its viewer.
    if (event.wub == nullptr) {
        return;
    }
    // Left 10, top 20, right 110 and bottom 70 become a rectangle of 100 by 50 at (10, 20).
    const WindowRect& r = event.rect;
    // Right and bottom are exclusive; an empty rectangle (a character without a cell) stays empty.
    m_viewers.open(*event.wub, event.mode, wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void GUIEventTarget::onOfferWubEv(OfferWubEv& event) {
    Wub* wub = m_picked ? m_pickedWub.wub() : nullptr;
    if (wub == nullptr) {
        // Nothing picked (or the pick has gone): nothing to offer.
        return;
    }
    // The offer is a copy of the pick, so picking another character afterwards does not change
    // what is on offer.
    m_offeredWub = m_pickedWub;
    m_offering = true;
    const auto* type = dynamic_cast<const WubType*>(wub->type());
    // Passes the name of the character's type back in the event; a type that is not a WubType
    // gives an empty name.
    OfferWubEv::setText(event.shownName, type != nullptr ? type->getField(db::WUBTYPES::TYPENAME) : "");
    // Sent from the root instead of calling onOpenWubEv directly, so other targets can take part
    // in the opening.
    OpenWubEv open(wub, 16);
    sendFromRoot(*this, open);
}

void GUIEventTarget::onExchangeDeduEv(ExchangeDeduEv& event) {
    // Reached after LocalDb and Wubker: the character has left the collection.
    if (CTreeViewDedu* view = tree()) {
        // Needs the item of the offered character, so it has to run before m_offeredWub is
        // cleared.
        view->dropOfferedWub(event.lastOfType != 0, m_offeredWub.item());
    }
    m_offering = false;
    m_partnerOffered = false;
    // The pick goes too if it is the item just given away or if its character no longer exists. A
    // pick of another character is kept and can be offered next.
    if (m_pickedWub.item() == m_offeredWub.item() || m_pickedWub.wub() == nullptr) {
        m_pickedWub.clear();
        m_picked = false;
    }
    m_offeredWub.clear();
}

void GUIEventTarget::onRemoteExchangeDeduEv(RemoteExchangeDeduEv& event) {
    try {
        const ReceivedPackage package(event.path);
        // While the package installs, onAddWUBEv stores the id of the new character here, and
        // announce then uses it. It is cleared beforehand and on each way out, so an id left from
        // an earlier event is never announced.
        m_addedId.clear();
        package.install(*this);
        ReceivedPackage::announce(*this, m_addedId);
    } catch (const Exception& error) {
        // Shown here once: the sender is the root's tick, where a second error ends the program.
        m_addedId.clear();
        onErrorEv(ErrorEv(error.text(), "RemoteExchangeDeduEv", error.code()));
        return;
    } catch (const ErrorEv& error) {
        // An ErrorEv thrown during the installation is shown just like one that was sent.
        m_addedId.clear();
        onErrorEv(error);
        return;
    }
    m_addedId.clear();
    // Reached only after a successful installation. The setting is written before the dialog
    // opens, so the help comes up for the first received character and not again.
    if (GlobalControl* control = root(); control != nullptr && profileInt("DownloadStarterHelp", 0) == 0) {
        control->writeProfileString(installUS, "DownloadStarterHelp", "1");
        showModeless(HtmlDialog::Kind::starterHelp, helpBase() + starterHelpPage, hebrew());
    }
}

void GUIEventTarget::onRemoteOffered(const std::string& name) {
    m_partnerOffered = true;
    SkinMessageBox::show(remoteOfferedText + name, "");
}

void GUIEventTarget::onCreateButtonsEv(CreateButtonsEv& event) {
    CMainFrame* frame = CMainFrame::running();
    if (frame == nullptr) {
        return;
    }
    frame->createButtons(event.layoutPrefix, event.settingsFile, event.restore != 0);
    const std::vector<SkinButton*>& buttons = frame->buttons();
    // The frame's own buttons come first in the list, and only those after them are handed over:
    // with 3 main buttons out of 8, the event gets indexes 3 to 7. max keeps a negative count from
    // turning into a huge index in the cast.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, frame->mainButtonCount())); i < buttons.size();
         ++i) {
        // A null entry ends the list; buttons behind it are not handed over.
        if (buttons[i] == nullptr) {
            break;
        }
        event.buttons.push_back(buttons[i]);
    }
}

void GUIEventTarget::onDesktopEv() {
    // This address does not go through helpBase, so a CD installation also gets the page from the
    // home site.
    showModeless(HtmlDialog::Kind::starterHelp, profileString("HomeSiteURL", "") + "//" + starterHelpPage,
                 false);
    m_desktopOn = !m_desktopOn;
    if (CMainFrame* frame = CMainFrame::running()) {
        frame->toggleDesktop();
    }
}

void GUIEventTarget::onAgentEv() {
    setMainFrameButtonSelected("BUTTON_AGENT", true);
    CMainFrame* frame = CMainFrame::running();
    if (frame == nullptr) {
        return;
    }
    // The default of 0 only switches the view's background; the setting must be non-zero for the
    // agent to start.
    if (profileInt("AgentButton", 0) != 0) {
        frame->launchAgent();
    } else {
        frame->toggleViewBackground();
    }
}

void GUIEventTarget::onOpenAgentEv(OpenAgentEv& event) {
    // Without this request the event is left alone, including a character the sender may have put
    // in it.
    if (!event.takeWindowWub) {
        return;
    }
    CQuorvanaView* view = m_viewers.activeView();
    Wub* wub = view != nullptr ? view->document().character() : nullptr;
    // Set before the checks below, so the sender gets the character even when no talk text is
    // found, and null when no viewer is active.
    event.wub = wub;
    if (wub == nullptr) {
        return;
    }
    if (equalsIgnoringCase(wub->getLocation(), "s")) {
        // On the server: the box instead of the agent. The character stays in the event (an
        // empty one would make Wubker take the first character instead) with nothing filled
        // in; the agent manager skips a character whose location is "s".
        SkinMessageBox::show(text("WUBLocked"), "");
        return;
    }
    // The viewer closes before the talk text is looked up. From here on only the character is
    // used, since closing the frame can take the view with it.
    if (ChildFrameHost* host = m_viewers.host()) {
        host->close(view->frame());
    }
    const TypeOfWub* type = wub->type();
    if (type == nullptr) {
        return;
    }
    // A talk file takes precedence over the pop-up text, but only if its name is plain and the
    // file exists in the type's folder. A missing TalkFile entry reads as an empty name, which
    // isPlainRelativeName refuses, so it ends at the pop-up text as well.
    const std::string talkFile = IniFile(platform::fs::resolvePath(type->getAttributeFile()))
                                     .readString(TypeOfWub::attributeSection, "TalkFile", "");
    if (isPlainRelativeName(talkFile)) {
        if (const auto path =
                platform::fs::resolveExistingPath(platform::fs::joinPath(type->getFolder(), talkFile))) {
            event.talkFile = *path;
            return;
        }
    }
    // Otherwise the pop-up text of the character's type, from the pop-up message scheduler.
    if (const PopUpScheduler* messages = scheduler()) {
        event.popText = messages->getPopText(wub->getTypeId(), event.rightToLeft);
    }
}

void GUIEventTarget::onLoadModuleEv(const std::string& moduleName) {
    if (profileInt("bannerPop", 0) == 0) {
        return;
    }
    // The old banner goes whenever a module loads, even if the new module gets none.
    if (HtmlDialog* old = m_banner.get()) {
        old->Destroy();
        m_banner = nullptr;
    }
    // Points at the flag of the loaded module, so Album and Exchange each show the banner once in
    // the lifetime of this object. Other modules give null and no banner.
    bool* shown = moduleName == "Album"      ? &m_albumBannerShown
                  : moduleName == "Exchange" ? &m_exchangeBannerShown
                                             : nullptr;
    const GlobalControl* control = root();
    if (shown == nullptr || *shown || control == nullptr) {
        return;
    }
    *shown = true;
    m_banner = showModeless(HtmlDialog::Kind::banner,
                            platform::fs::joinPath(control->installPath(), "banner.html", '/'), hebrew());
}

void GUIEventTarget::onAgentOptionsEv(AgentOptionsEv& event) {
    GlobalControl* control = root();
    if (control == nullptr) {
        return;
    }
    // Only the first character counts: "1" and "10" both read as on, a missing setting as off.
    const bool onTop = control->getProfileString("Agent", "AlwaysOnTop", "0").starts_with("1");
    const bool mute = control->getProfileString("Agent", "Mute", "0").starts_with("1");
    AgentOptionsDialog dialog(hebrew() ? resources::agentOptionsHebrewTemplate
                                       : resources::agentOptionsTemplate,
                              CMainFrame::running());
    dialog.alwaysOnTop = onTop ? 1 : 0;
    dialog.mute = mute ? 1 : 0;
    m_runModal(dialog);
    // The dialog's return value is not looked at: the fields are stored as they stand when it
    // closes, then copied into the event for the sender.
    control->writeProfileString("Agent", "AlwaysOnTop", dialog.alwaysOnTop != 0 ? "1" : "0");
    control->writeProfileString("Agent", "Mute", dialog.mute != 0 ? "1" : "0");
    event.mute = dialog.mute != 0;
    event.alwaysOnTop = dialog.alwaysOnTop != 0;
}

void GUIEventTarget::onRemoveWubfromTreeEv(RemoveWubfromTreeEv& event) {
    if (traceEnabled()) {
        traceLine("LocalDb::onRemoveWubfromTreeEv");
    }
    // The pick and the offer are dropped before the tree removes the character's item, so neither
    // goes on pointing at it.
    if (m_pickedWub.isOf(event.wubId)) {
        m_pickedWub.clear();
        m_picked = false;
    }
    if (m_offeredWub.isOf(event.wubId)) {
        m_offeredWub.clear();
        m_offering = false;
    }
    if (CTreeViewDedu* view = tree()) {
        view->removeWub(event.wubId, event.seriesId, event.lastOfType);
    }
    repaintFrame();
}

void GUIEventTarget::onWubViewerEv(int command) {
    CQuorvanaView* view = m_viewers.activeView();
    // Returning here also keeps the buttons unchanged when there is no viewer whose state they
    // could show.
    if (view == nullptr) {
        return;
    }
    // Commands 1 to 4 reuse the view's own mouse and key handlers, so they act like direct input.
    // Commands 2, 5 and 6 also flip the matching button, which keeps it in step with the viewer.
    switch (command) {
    case 1:
        view->onDoubleClick();
        break;
    case 2:
        flipMainFrameButton("BUTTON_TOGGLEROTATE");
        view->onRightDown();
        break;
    case 3:
        view->onKeyDown(vkUp);
        break;
    case 4:
        view->onKeyDown(vkDown);
        break;
    case 5:
        flipMainFrameButton("BUTTON_LIGHTRED");
        view->ToggleRedLight();
        break;
    case 6:
        flipMainFrameButton("BUTTON_LIGHTGREEN");
        view->ToggleGreenLight();
        break;
    default:
        break;
    }
}

void GUIEventTarget::onLoadGameEv(LoadGameEv& event) {
    if (CMainFrame* frame = CMainFrame::running()) {
        // A real game leaves only the exit usable while it runs, a demo does not; onExitGameEv
        // lifts the restriction.
        frame->setExitOnly(!event.demo);
    }
    // The game's window takes the display over with the devices the hub chose.
    if (DisplaySetup* display = m_display ? m_display() : nullptr) {
        // The release keeps the GUIDs, so they can still be read below. A device without a valid
        // GUID is passed as sixteen zero bytes.
        display->releaseDirectDraw();
        event.hardwareDevice = deviceGuidBytes(display->hardwareDevice());
        event.softwareDevice = deviceGuidBytes(display->softwareDevice());
    }
    std::string player = profileString("User_id", "");
    // Without a user id the player gets the translated default name.
    if (player.empty()) {
        player = text("PlayerName");
    }
    if (traceEnabled()) {
        traceLine("strPlayerName=|" + player + "|");
    }
    event.playerName = player;
    event.serverName = text("ServerName");
}

void GUIEventTarget::onExitGameEv() {
    // Undoes what onLoadGameEv did. The frame is freed first because reinitDirectDraw can throw,
    // and the user would otherwise be left with nothing but the exit.
    if (CMainFrame* frame = CMainFrame::running()) {
        frame->setExitOnly(false);
    }
    if (DisplaySetup* display = m_display ? m_display() : nullptr) {
        display->reinitDirectDraw();
    }
}

void GUIEventTarget::showMpStarterHelp() {
    // The key is only read here, so the help opens at each such event until the setting is written
    // elsewhere.
    if (profileInt(HtmlDialog::mpStarterHelpShownKey, 0) != 0) {
        return;
    }
    showModeless(HtmlDialog::Kind::mpStarterHelp, helpBase() + mpStarterHelpPage, hebrew());
}

void GUIEventTarget::askAlwaysThroughServer() {
    const std::string question = text("DIRECTCONNECTFAILED") + " " + text("ALWAYSCONNECTTHROUGHSERVER") + "?";
    const platform::MessageBoxResult answer =
        platform::messageBox(question, text("WUBSNAME"), platform::MessageBoxButtons::YesNo);
    // Only a Yes is stored; after a No the setting stays as it was and the next failed connection
    // asks again.
    if (answer == platform::MessageBoxResult::Yes) {
        if (GlobalControl* control = root()) {
            control->writeProfileString(installUS, "ConnectCommServerOnly", "1");
        }
    }
}

// Resets the flags only. The picked character and m_picked stay, so a pick made before the partner
// left can still be offered to the next one.
void GUIEventTarget::clearExchange() {
    m_connected = false;
    m_partnerReady = false;
    m_offering = false;
    m_partnerOffered = false;
}
