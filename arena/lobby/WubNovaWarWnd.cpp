/*
 * Drives the arena lobby's web page and turns the browser's notifications into game actions. A
 * completed navigation to a server list starts the game, one to a system page sends the next
 * queued result, and a completed document marks the page ready and, on the game log page, fills in
 * the rows. reportGameResult feeds two separate stores, m_pendingRequests for the server and
 * m_logRows for the log page, and both are emptied from the back. m_pageReady links the two
 * directions: navigations clear it, a completed document sets it, and an online result goes out at
 * once only while it is set.
 */
#include "arena/lobby/WubNovaWarWnd.h"

#include "arena/lobby/LobbyAddresses.h"
#include "arena/lobby/LobbyRows.h"
#include "arena/lobby/WubNovaWar.h"
#include "arena/lobby/WubNovaWarPageHost.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "platform/Profile.h"

#include <algorithm>

namespace lp = lobby_pages;

namespace {

// The entries of a server list: each ends with "+".
int entriesIn(const std::string& list) {
    // "a+b+" gives 2 and an empty list gives 0; text after the last "+" is not counted.
    return static_cast<int>(std::count(list.begin(), list.end(), '+'));
}

} // namespace

WubNovaWarWnd::WubNovaWarWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages, WubNovaWar* owner)
    : m_root(root), m_profile(root), m_owner(owner), m_page(root, std::move(pages)),
      m_events(std::make_shared<platform::web::PageEvents>()) {
    // The callbacks are set before any page exists, because createClient hands *m_events to the
    // binder. Every navigation is allowed; the hook only marks the page as not ready.
    m_events->beforeNavigate = [this](const std::string& url) {
        onBeforeNavigate2(url);
        return platform::web::NavigationDecision::allow;
    };
    m_events->navigateComplete = [this](const std::string& url) { onNavigateComplete2(url); };
    m_events->documentComplete = [this](const std::string& url) { onDocumentComplete(url); };
}

// Members are destroyed in reverse order of declaration, which would take m_events before the
// binder that was given a reference to it, so the binder is released by hand first. Once m_events
// is gone, the weak pointers held by the page callbacks expire.
WubNovaWarWnd::~WubNovaWarWnd() {
    m_binder.reset();
    m_events.reset();
}

std::shared_ptr<HtmlPageEventHost> WubNovaWarWnd::currentHost() const {
    return m_binder ? m_binder->currentHost() : nullptr;
}

bool WubNovaWarWnd::cdInstallation() const {
    return m_root != nullptr && m_root->cdInstallation();
}

std::string WubNovaWarWnd::text(const std::string& id) const {
    return m_root != nullptr ? m_root->getText(id) : std::string();
}

void WubNovaWarWnd::send(Event& event) {
    if (m_root != nullptr) {
        m_root->execEvent(event);
    }
}

wxWindow* WubNovaWarWnd::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore,
                                      const std::string& startPage) {
    // A restored page keeps its ready state; a newly opened one has to wait for its
    // documentComplete.
    if (!restore) {
        m_pageReady = false;
    }
    return m_page.open(
        layoutPrefix, settings, restore, startPage,
        [this](platform::web::PageWindow& page) {
            // The callbacks below capture this as a plain pointer, so they test this weak pointer
            // before touching any member. It expires with m_events, and a late call from the page
            // then does nothing.
            std::weak_ptr<platform::web::PageEvents> alive = m_events;
            m_binder = std::make_unique<PageHostBinder>(
                page,
                [this, alive] {
                    return std::make_unique<WubNovaWarPageHost>(
                        [this, alive](int direction) {
                            if (!alive.expired() && m_owner != nullptr) {
                                m_owner->changeLevel(direction);
                            }
                        },
                        [this, alive](const std::string& link) {
                            if (!alive.expired()) {
                                openStore(link);
                            }
                        });
                },
                *m_events);
        },
        true);
}

void WubNovaWarWnd::navigate(const std::string& address, bool noHistory) {
    // The browser tells of a navigation only later: results reported meanwhile must wait.
    m_pageReady = false;
    // Without a window nothing is loaded, yet m_pageReady stays false, so online results keep
    // queueing until some document completes.
    if (platform::web::PageWindow* window = m_page.page()) {
        window->navigate(address, noHistory);
    }
}

// Clears the flag here too, because a link followed inside the page never passes through navigate.
void WubNovaWarWnd::onBeforeNavigate2(const std::string& url) {
    traceLine("WubNovaWarWnd::OnBeforeNavigate2. URL= " + url);
    m_pageReady = false;
}

void WubNovaWarWnd::onNavigateComplete2(const std::string& url) {
    traceLine("WubNovaWarWnd::OnNavigateComplete2. URL= " + url);
    // Only the site and the installation's own pages may start games or send results.
    if (!m_profile.onSite(url)) {
        return;
    }
    navigateCompleted(url);
}

// Makes no site check of its own: onNavigateComplete2 does that first, and a direct caller must
// pass an address the program built. A server list is handled first and returns, so pending
// requests are not sent on that navigation.
void WubNovaWarWnd::navigateCompleted(const std::string& address) {
    const std::string url = lp::blanksFor20(address);
    platform::web::PageWindow* window = m_page.page();
    if (const auto list = lp::serverListOf(url)) {
        // Both counts are taken now and copied into the posted call, which runs after these locals
        // are gone. Three chosen characters and the list "x+y+" give 3 and 2.
        const int chosen = m_owner != nullptr ? static_cast<int>(m_owner->chosenDedu().size()) : 0;
        const int entries = entriesIn(*list);
        const std::string serverList = *list;
        // The game loads outside the browser's notification.
        if (window != nullptr) {
            window->post(
                [this, serverList, chosen, entries] { startGameFromList(serverList, chosen, entries); });
        } else {
            startGameFromList(serverList, chosen, entries);
        }
        return;
    }
    // One request goes out per completed system page. If the answer to that request is a system
    // page as well, its completion sends the next one, so the queue drains step by step.
    if (lp::namesSystemPage(url) && !m_pendingRequests.empty() && window != nullptr) {
        window->post([this] { sendNextPendingRequest(); });
    }
}

void WubNovaWarWnd::sendNextPendingRequest() {
    // Tested again because the queue may have been emptied between the post and this call.
    if (m_pendingRequests.empty()) {
        return;
    }
    // Copied, since pop_back destroys the element. The newest request goes first, and it has left
    // the queue before navigation starts, so a later completion cannot send it twice.
    const PendingServerRequest request = m_pendingRequests.back();
    m_pendingRequests.pop_back();
    requestServerUpdate(request.wubId, request.kind);
}

void WubNovaWarWnd::startGameFromList(const std::string& list, int countA, int countB) {
    // beginGame stands last so that it is called only when both pointers are set; if it answers
    // false, nothing is loaded.
    if (m_owner == nullptr || m_root == nullptr || !m_owner->beginGame()) {
        return;
    }
    LoadGameEv load(m_owner->chosenDedu());
    load.opponentList = list;
    load.gameFolder = m_owner->gameFolder();
    load.gameName = m_owner->gameName();
    load.ownedCount = m_owner->ownedCount();
    // The file name is appended without a separator, so gameFolder must end with one. A missing
    // FullScreen entry reads as 0, which means windowed.
    const IniFile gameSettings(m_owner->gameFolder() + "WUBNovaWar.ini");
    load.fullScreen = gameSettings.readFloat("Main Settings", "FullScreen", 0) != 0;
    load.podCount = countA;
    load.secondCount = countB;
    // If loading throws an Exception, the owner gets its text through abandonGame and the start
    // buttons are left as they are; they are hidden only after a load that returns normally.
    try {
        send(load);
    } catch (const Exception& error) {
        m_owner->abandonGame(error.text());
        return;
    }
    m_owner->showStartButtons(false);
}

// Appends without filtering: null pointers and duplicates are kept. The list does not own the
// characters, and clearGameDedu merely drops the pointers.
void WubNovaWarWnd::addDedu(const std::vector<Wub*>& wubs) {
    m_gameDedu.insert(m_gameDedu.end(), wubs.begin(), wubs.end());
}

// Searches only the characters taking part in the game, skipping nulls; the first match wins.
Wub* WubNovaWarWnd::findWubById(const std::string& id) const {
    for (Wub* wub : m_gameDedu) {
        if (wub != nullptr && wub->getId() == id) {
            return wub;
        }
    }
    return nullptr;
}

// Works in two independent steps: first the result is passed on, to the server or on a CD
// installation to the factory, then a log row is added. A character that cannot be found gets no
// row, but its request has been handled by then.
void WubNovaWarWnd::reportGameResult(const std::string& idOrText, int kind, const std::string& typeId,
                                     int ownerKind) {
    if (!cdInstallation()) {
        // Every result waits with its kind; exactly the one sent leaves the queue.
        if (kind == 1 || kind == 2) {
            m_pendingRequests.push_back({idOrText, kind, typeId});
            // The new entry is the last one, so pop_back removes just that: with two waiting, the
            // third is added, removed and sent, and two remain. requestServerUpdate navigates and
            // clears m_pageReady, so the next result waits.
            if (m_pageReady) {
                m_pendingRequests.pop_back();
                requestServerUpdate(idOrText, kind);
            }
        }
    } else if (kind == 1 && ownerKind == 2) {
        m_pendingRequests.push_back({idOrText, kind, typeId});
        // Without a server the queue is emptied within this call. Each event is built from the
        // type id before pop_back destroys the entry.
        while (!m_pendingRequests.empty()) {
            PrepareWUBAtFactory prepare(m_pendingRequests.back().typeId);
            m_pendingRequests.pop_back();
            send(prepare);
        }
    }

    if (kind == 2) {
        const Wubker* wubker = m_root != nullptr ? m_root->wubker() : nullptr;
        // A lost character is looked up through the Wubker, not in m_gameDedu. Its id is only
        // noted for removal here; takeLostRemovals hands it over later.
        if (const Wub* wub = wubker != nullptr ? wubker->findWubById(idOrText) : nullptr) {
            appendCharacterRow(*wub, text("YOULOST"));
            if (m_takeLostDedu) {
                m_lostRemovals.push_back(idOrText);
            }
        }
    } else if (kind == 1) {
        if (const Wub* wub = findWubById(idOrText)) {
            appendCharacterRow(*wub, text("YOUWON"));
        }
    } else if (kind == -1) {
        // The text travels in the status field, the one showGameLogRows prints for rows that are
        // not character rows.
        m_logRows.push_back({"", idOrText, "", false});
    }
}

// A folder name "Fox" gives the picture "Fox\PicFox.gif". Without a WubType the name is empty and
// the picture becomes "\Pic.gif".
void WubNovaWarWnd::appendCharacterRow(const Wub& wub, const std::string& status) {
    const auto* type = dynamic_cast<const WubType*>(wub.type());
    const std::string folderName = type != nullptr ? type->getFolderName() : std::string();
    std::string folder = folderName;
    if (folder.empty() || folder.back() != '\\') {
        folder += '\\';
    }
    const std::string name = type != nullptr ? type->getField(db::WUBTYPES::TYPENAME) : std::string();
    m_logRows.push_back({lp::withoutLeadingHe(name), status, folder + "Pic" + folderName + ".gif", true});
}

// The swap leaves m_lostRemovals empty, so a second call returns nothing and no character is
// handed over twice.
std::vector<std::string> WubNovaWarWnd::takeLostRemovals() {
    std::vector<std::string> removals;
    removals.swap(m_lostRemovals);
    return removals;
}

// Losses (kind 2) are reported under the service account, other kinds under the player's own. The
// request is an ordinary page navigation without a history entry.
void WubNovaWarWnd::requestServerUpdate(const std::string& wubId, int kind) {
    std::string account;
    std::string password;
    if (kind == 2) {
        account = m_profile.value(serviceUserKey);
        password = m_profile.value(platform::Profile::servicePasswordKey);
    } else {
        const ModuleProfile::Account user = m_profile.account();
        account = user.userId;
        password = user.password;
    }
    const std::string url = lp::resultRequest(m_profile.value("HomeSiteURL"), account, password, wubId);
    traceLine("WubNovaWarWnd::requestServerUpdate. URL= " + url);
    navigate(url, true);
}

void WubNovaWarWnd::runPageScript(const std::string& statement) {
    if (platform::web::PageWindow* window = m_page.page()) {
        window->runScript(statement);
    }
}

void WubNovaWarWnd::onDocumentComplete(const std::string& url) {
    // Set before the site check, so a document from elsewhere also ends the wait.
    m_pageReady = true;
    traceLine("WubNovaWarWnd::OnDocumentComplete. URL= " + url);
    if (!m_profile.onSite(url)) {
        return;
    }
    if (lp::namesGameLog(url)) {
        // This test must come before showGameLogRows, which empties m_logRows; afterwards a CD
        // installation would no longer see that there were results.
        if (lp::asksForDownload(url) || (cdInstallation() && !m_logRows.empty())) {
            if (m_root != nullptr) {
                // Characters won online come from the server; on a CD installation they are built here.
                m_root->addTimer(std::make_unique<DownloadDeduEv>(!cdInstallation()),
                                 theClock().time() + downloadDelay, 0);
            }
        }
        showGameLogRows();
    }
    if (lp::namesGamePage(url) && m_owner != nullptr) {
        m_owner->changeLevel(WubNovaWar::levelRefresh);
    }
}

void WubNovaWarWnd::showGameLogRows() {
    runPageScript(lp::spacedStatement("setPlayerStatusRow", m_playerStatus));
    const bool hebrew = m_root != nullptr && m_root->isHebrew();
    // Rows are shown newest first, and each is removed before its script runs, so reloading the
    // log page does not repeat it.
    while (!m_logRows.empty()) {
        GameLogRow row = m_logRows.back();
        m_logRows.pop_back();
        row.name.erase(std::remove(row.name.begin(), row.name.end(), '\''), row.name.end());
        std::replace(row.picture.begin(), row.picture.end(), '\\', '/');
        const std::string picture =
            row.picture.empty() ? row.picture
                                : lp::toRelativePagePath(row.picture, m_profile.value("QuorvanaPath"));
        std::string statement;
        if (row.characterRow) {
            // The row stores the translated status, not the kind, so a loss is recognised by
            // comparing with the same text appendCharacterRow was given.
            const std::string colour = row.status == text("YOULOST") ? "#FFAAAA" : "#FFFFFF";
            statement = lp::statement("setNewTableRow", {row.name, row.status, picture, colour});
        } else {
            statement = lp::statement("setNewLogDisplayRow", {row.status});
        }
        if (hebrew && lp::mixesHebrewAndLatin(row.name + row.status)) {
            statement = lp::statement("setNewTableRow", {row.status, row.name, picture});
        }
        runPageScript(statement);
    }
}

// The link comes from the page, so it is checked before the account is read; a refused link is
// logged and no event is sent.
void WubNovaWarWnd::openStore(const std::string& storeLink) {
    if (!lp::acceptableStoreLink(storeLink)) {
        logError("WubNovaWarWnd: the page's store link is refused: " + storeLink);
        return;
    }
    const ModuleProfile::Account user = m_profile.account();
    const bool hebrew = m_root != nullptr && m_root->isHebrew();
    const std::string userId = hebrew ? m_profile.encoded(user.userId) : user.userId;
    const std::string password =
        hebrew ? m_profile.encoded(user.password) : lp::passwordInQuery(user.password);
    const std::string url = lp::storePage(m_profile.value("homeSiteUrl"), storeLink, userId, password);
    ButtonPressedEv site("BUTTON_SITE");
    send(site);
    NavigateToSiteEv show(url);
    send(show);
}
