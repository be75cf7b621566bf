/*
 * Connects the hub's tree and skin buttons with the market page. A pick is remembered and either
 * brings up the offer button or goes into an open posting page as a script call; an activation
 * acts at once. In the other direction the page reports a deal, which is kept until the user
 * presses the deal button and then sent as an address. The page window comes from attachTo, so
 * that has to run before createClient, which otherwise does nothing.
 */
#include "online/modules/exchange/Exchange.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "core/web/ScriptQuote.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "online/modules/ModulePages.h"
#include "online/modules/exchange/ExchangeWnd.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace mp = module_pages;

namespace {

bool isLocation(const Wub& wub, const char* code) {
    return platform::fs::equalsIgnoringCase(wub.getLocation(), code);
}

} // namespace

Exchange::Exchange(const ModuleContext& context, HtmlCtrl::PageWindowFactory pages)
    : Activity(context), m_profile(context.root), m_pages(std::move(pages)) {
    m_moduleName = name;
    m_moduleType = exchange;
}

// The page window is torn down here, while all members still exist: by reverse order of
// declaration m_showButton and m_dealState would be destroyed before it, and its callbacks lead to
// both. The window pointer is cleared first because it points into that page.
Exchange::~Exchange() {
    m_moduleWindow = nullptr;
    m_pageWindow.reset();
}

void Exchange::registerIn(ModuleRegistry& registry) {
    registry.add(name, [](const ModuleContext& context) { return std::make_unique<Exchange>(context); });
}

std::string Exchange::pagePrefix() const {
    return m_context.root != nullptr && m_context.root->isHebrew() ? "h_" : "";
}

bool Exchange::cdInstallation() const {
    return m_context.root != nullptr && m_context.root->cdInstallation();
}

// Before attachTo there is no switch, and the request is dropped.
void Exchange::showButton(const std::string& buttonName, bool show) const {
    if (m_showButton) {
        m_showButton(buttonName, show);
    }
}

// The static casts rely on the id alone to tell the event's class, so an id must belong to one
// event type.
void Exchange::execEvent(Event& event) {
    switch (event.getId()) {
    case PickedWubEv::id: {
        auto& picked = static_cast<PickedWubEv&>(event);
        // The pick is replaced even when the event carries no character, so that an earlier one is
        // not offered by mistake.
        m_picked = TreePick(picked.wub, nullptr, nullptr);
        if (picked.wub != nullptr) {
            onPick(*picked.wub);
        }
        break;
    }
    case ActivateWubEv::id:
        if (Wub* wub = static_cast<ActivateWubEv&>(event).wub) {
            onActivate(*wub);
        }
        break;
    case ButtonPressedEv::id:
        onButton(static_cast<ButtonPressedEv&>(event).buttonName);
        break;
    // The custody report sends this location for each character it marks as posted, and an offer
    // button for it would be out of date.
    case SetWubLocationEv::id:
        if (platform::fs::equalsIgnoringCase(static_cast<SetWubLocationEv&>(event).location, "s")) {
            showButton(offerButton, false);
        }
        break;
    default:
        break;
    }
}

// Acts only on a ready page that is not a message page, and only for a character at location "c".
// A posting page takes the character through its own script; on other pages the offer is posted
// directly.
void Exchange::onActivate(Wub& wub) {
    if (!m_pageWindow || !m_pageWindow->pageReady() || m_pageWindow->onMessagePage() ||
        !isLocation(wub, "c")) {
        return;
    }
    if (m_pageWindow->onPostingPage()) {
        // Without an account neither the script runs nor the flag is set, so the next pick is
        // treated as an ordinary one.
        if (!ensureAccount()) {
            return;
        }
        m_activating = true;
        m_pageWindow->runScript("addWubToList()");
        return;
    }
    // Set before the offer, so that the pick belonging to this double-click does not bring the
    // button back.
    m_activating = true;
    if (postOffer()) {
        showButton(offerButton, false);
    }
}

void Exchange::onPick(Wub& wub) {
    if (!m_pageWindow || !m_pageWindow->pageReady() || m_pageWindow->onMessagePage()) {
        return;
    }
    // Hidden first and shown again only for a character that can be offered, so picking one at
    // another location also takes the button away.
    showButton(offerButton, false);
    if (isLocation(wub, "c") && !m_activating) {
        if (!m_pageWindow->onPostingPage()) {
            showButton(offerButton, true);
        } else {
            m_pageWindow->runScript(replyWubCall(wub));
        }
    }
    // A pick that gets this far uses the flag up, and the one after it is acted on again.
    m_activating = false;
}

// The arguments are post id, type id, type name and picture on a CD installation, and post id and
// picture otherwise. Each goes through jsQuote, so a name or path is a string literal in the
// script and not part of its code.
std::string Exchange::replyWubCall(const Wub& wub) const {
    const std::string postId =
        m_profile.encoded(GlobalControl::formatWubIdForPost(wub.getId(), m_profile.value("User_id")));
    std::string call = "setReplyWub(" + jsQuote(postId) + ",";
    // The cast gives null for a missing type or one of another class; name and picture then go as
    // empty strings, and the number of arguments stays what the page expects.
    const auto* type = dynamic_cast<const WubType*>(wub.type());
    if (cdInstallation()) {
        const std::string typeName = type != nullptr ? type->getField(db::WUBTYPES::TYPENAME) : std::string();
        call += jsQuote(wub.getTypeId()) + "," + jsQuote(typeName, Apostrophes::remove) + ",";
    }
    std::string picture =
        type != nullptr ? type->getFolder() + "pic" + type->getFolderName() + ".gif" : std::string();
    // The picture is used in an address, where the separator is "/": the folder "t\" with the
    // folder name "x" gives "t/picx.gif".
    std::replace(picture.begin(), picture.end(), '\\', '/');
    return call + jsQuote(picture) + ")";
}

// The answer comes back in the event object itself, so it is read after execEvent has returned.
bool Exchange::ensureAccount() {
    if (!m_profile.value("User_id").empty()) {
        return true;
    }
    RegisterAtSiteEv signUp;
    if (m_context.root != nullptr) {
        m_context.root->execEvent(signUp);
    }
    return signUp.result;
}

bool Exchange::postOffer() {
    if (!ensureAccount()) {
        return false;
    }
    // With no picked character or no page window nothing is opened, yet the answer is true: false
    // is kept for a missing account.
    Wub* wub = m_picked.wub();
    if (wub == nullptr || !m_pageWindow) {
        return true;
    }
    // Read after ensureAccount, because a sign-up may only just have stored the user id.
    const auto [userId, password] = m_profile.account();
    const std::string home = m_profile.value("homeSiteUrl");
    std::string url;
    // Both addresses hold a name that ExchangeWnd recognises as a posting page, and "InReplyTo=0"
    // tells it that this is a new offer and not an answer. Changing either text here means
    // changing onNavigateComplete2 too. Only the CD page has a language prefix: a Hebrew user gets
    // "h_postCD.asp".
    if (cdInstallation()) {
        url = home + "//" + pagePrefix() + "postCD.asp?InReplyTo=0&u_id=" + m_profile.encoded(userId) +
              "&n_id=" + m_profile.encoded(GlobalControl::formatWubIdForPost(wub->getId(), userId)) +
              "&typeId=" + wub->getTypeId() + "&nn=" + std::to_string(m_pageWindow->collectionSizeLessOne()) +
              "&GameVer=1" + "&u_pass=" + m_profile.encoded(password);
    } else {
        url = home + "//post.asp?InReplyTo=0&u_id=" + userId + "&n_id=" + wub->getId() +
              "&u_pass=" + m_profile.encoded(password);
    }
    m_pageWindow->navigate(url, true);
    return true;
}

void Exchange::onButton(const std::string& buttonName) {
    if (buttonName == dealDoneButton) {
        if (!m_pageWindow) {
            return;
        }
        const std::string page = cdInstallation() ? "exchangeWubCD.asp" : "exchangeWub.asp";
        const ModuleProfile::Account user = m_profile.account();
        // The deal state goes in exactly as the page reported it, between two "&", while the
        // account values are encoded.
        const std::string url = m_profile.value("homeSiteUrl") + "//" + pagePrefix() + page +
                                "?status=market&" + m_dealState + "&u_id=" + m_profile.encoded(user.userId) +
                                "&u_pass=" + m_profile.encoded(user.password);
        m_pageWindow->navigate(url, true);
        // Hidden after sending, so the same deal is not sent twice; the next report from the page
        // shows it again.
        showButton(dealDoneButton, false);
    } else if (buttonName == offerButton) {
        postOffer();
    }
}

// The state is stored before the button appears, so a press finds the new deal.
void Exchange::setDealState(const std::string& state) {
    m_dealState = state;
    showButton(dealDoneButton, true);
}

void Exchange::createButtons(const std::string& layoutPrefix, const std::string& settingsFile, bool restore) {
    sendCreateButtons(layoutPrefix, settingsFile, restore);
}

void Exchange::createWindow(CMainFrame& frame) {
    // The frame owns the module: it outlives the switch.
    attachTo(frame, [&frame](const std::string& buttonName, bool show) {
        frame.showMainFrameButton(buttonName, show);
    });
}

// The parent must be set before the first createClient, because it is handed to the factory when
// the page window is made. The factory is copied, so a second call can build another window.
void Exchange::attachTo(wxWindow& parent, ButtonSwitch buttons) {
    m_showButton = std::move(buttons);
    m_pageWindow = std::make_unique<ExchangeWnd>(m_context.root, m_pages, this);
    m_pageWindow->setParent(&parent);
}

void Exchange::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    if (!m_pageWindow) {
        return;
    }
    const ModuleProfile::Account user = m_profile.account();
    // The query alone has at least 14 characters ("?u_id=" and "&u_pass="), so the rule for pages
    // under 7 characters does not apply here: even an empty "Page" value gets the installation
    // path.
    const std::string page = settings.readString("MAIN_PAGE", "Page", "") +
                             "?u_id=" + m_profile.encoded(user.userId) +
                             "&u_pass=" + m_profile.encoded(user.password);
    try {
        // The extra parameters begin with "&" because the page text already contains a "?".
        m_startUrl = mp::startAddress(page, m_profile.value("QuorvanaPath")) +
                     "&nn=" + std::to_string(m_pageWindow->collectionSizeLessOne()) + "&GameVer=1";
    } catch (const mp::PageOutsideInstallation& error) {
        logError(std::string("Exchange: ") + error.what() + " (" + settings.getFileName() + ")");
        platform::messageBox(error.what(), "Exchange", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
        // The opening goes on with an empty address, so the frame still gets its client window
        // after the message.
        m_startUrl.clear();
    }
    showButton(dealDoneButton, false);
    showButton(offerButton, false);
    m_moduleWindow = m_pageWindow->createClient(layoutPrefix, settings, restore, m_startUrl);
    // A restore only moves the window, so the tree keeps its selection; a fresh opening resets it.
    if (!restore && m_context.root != nullptr) {
        SelectTreeItemEv noItem(0);
        m_context.root->execEvent(noItem);
    }
}
