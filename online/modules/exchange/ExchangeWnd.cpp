/*
 * Follows the market page through its navigations and turns what the addresses say into hub
 * events. A navigation is first allowed or cancelled, then its address decides what kind of page
 * is shown and whether a custody report has to be carried out, and finally the finished document
 * makes the page ready for picks. Follow-up navigations are posted to run after the page's own
 * event. m_events also serves as a sign of life: deferred calls hold a weak pointer to it and do
 * not navigate once it has expired.
 */
#include "online/modules/exchange/ExchangeWnd.h"

#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/settings/UrlCoder.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "core/web/AccountMask.h"
#include "core/web/UrlMarkers.h"
#include "online/modules/ModulePages.h"
#include "online/modules/exchange/CustodyReport.h"
#include "online/modules/exchange/Exchange.h"
#include "online/modules/exchange/ExchangePageHost.h"

#include <algorithm>
#include <cctype>

using platform::web::NavigationDecision;
namespace mp = module_pages;

namespace {

void trace(const std::string& text) {
    if (traceEnabled()) {
        traceLine(text);
    }
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. An empty search text would never end the loop.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

// The handlers capture this window by plain pointer, so m_events must not go on serving a page
// once the window is destroyed.
ExchangeWnd::ExchangeWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages, Exchange* owner)
    : m_root(root), m_profile(root), m_owner(owner), m_page(root, std::move(pages)),
      m_events(std::make_shared<platform::web::PageEvents>()) {
    m_events->beforeNavigate = [this](const std::string& url) { return onBeforeNavigate2(url); };
    m_events->navigateComplete = [this](const std::string& url) { onNavigateComplete2(url); };
    m_events->documentComplete = [this](const std::string& url) { onDocumentComplete(url); };
}

// The binder was built on m_events and goes first. Dropping m_events then expires the weak
// pointers held by page hosts and posted calls, which stops them from reaching a destroyed window
// or owner.
ExchangeWnd::~ExchangeWnd() {
    m_binder.reset();
    m_events.reset();
}

std::shared_ptr<HtmlPageEventHost> ExchangeWnd::currentHost() const {
    return m_binder ? m_binder->currentHost() : nullptr;
}

void ExchangeWnd::send(Event& event) {
    if (m_root != nullptr) {
        m_root->execEvent(event);
    }
}

// Five characters give 4, one or none gives 0, and so does a missing root or collection; the
// result is never negative.
int ExchangeWnd::collectionSizeLessOne() const {
    const Wubker* wubker = m_root != nullptr ? m_root->wubker() : nullptr;
    return std::max(0, (wubker != nullptr ? wubker->allocatedCount() : 0) - 1);
}

wxWindow* ExchangeWnd::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore,
                                    const std::string& startUrl) {
    // The binder is the page's listener: it makes a host for every market page and passes the
    // navigations on to this window.
    return m_page.open(
        layoutPrefix, settings, restore, startUrl,
        [this](platform::web::PageWindow& page) {
            // Captured weakly on purpose: a shared pointer inside the host would keep m_events
            // alive, and the expiry test would never succeed.
            std::weak_ptr<platform::web::PageEvents> alive = m_events;
            m_binder = std::make_unique<PageHostBinder>(
                page,
                [this, alive] {
                    return std::make_unique<ExchangePageHost>([this, alive](const std::string& deal) {
                        if (!alive.expired() && m_owner != nullptr) {
                            m_owner->setDealState(deal);
                        }
                    });
                },
                *m_events);
        },
        true);
}

NavigationDecision ExchangeWnd::onBeforeNavigate2(const std::string& url) {
    trace("ExchangeWnd::OnBeforeNavigate2. Url: " + maskAccountInUrl(url));
    const std::string lower = lowerCase(url);
    // A call of the page's own script and a mail link do not replace the document, so the page
    // stays ready. The search texts are in lower case because they are compared with the
    // lower-cased address.
    if (lower.find("addwubtolist()") == std::string::npos && lower.find("mailto") == std::string::npos) {
        m_pageReady = false;
    }
    const std::string upper = upperCaseUrl(url);
    if (upper.find(storeMarker) != std::string::npos) {
        // The store is the site module's: the switch has to wait until this page's event is over
        // (it destroys this window), and the site module must exist before it is told where to go.
        if (m_root != nullptr) {
            m_root->addTimer(std::make_unique<ButtonPressedEv>("BUTTON_SITE"), 0, 0);
            m_root->addTimer(
                std::make_unique<NavigateToSiteEv>(m_profile.value("homeSiteUrl") +
                                                   "//qv_site//store.htm?u_id=" + m_profile.value("User_id")),
                0, 0);
        }
        return NavigationDecision::cancel;
    }
    // A message needs a sender. The navigation is cancelled and repeated after the sign-up, and
    // with a stored user id the repeated one passes this test.
    if (mp::names(upper, messageMarker) && m_profile.value("User_id").empty()) {
        askForSignUpThenOpen(url);
        return NavigationDecision::cancel;
    }
    // Readiness needs two steps after this: the navigation commits, then its document completes.
    // Clearing the second flag keeps a late completion of the old document from counting for the
    // new one.
    m_downloadPending = true;
    m_pendingCommitted = false;
    return NavigationDecision::allow;
}

void ExchangeWnd::askForSignUpThenOpen(const std::string& url) {
    platform::web::PageWindow* window = m_page.page();
    if (window == nullptr) {
        return;
    }
    std::weak_ptr<platform::web::PageEvents> alive = m_events;
    // Posted, because the sign-up runs a dialog and must not do so inside the navigation event
    // that is just being cancelled.
    window->post([this, alive, url] {
        RegisterAtSiteEv signUp;
        send(signUp);
        // The sign-up ran its own dialog: the page may be gone by now.
        if (!signUp.result || alive.expired()) {
            return;
        }
        std::string target = url;
        const std::size_t key = target.find("u_id=");
        if (key != std::string::npos) {
            // The cancelled address was built without an account, so the id goes straight behind
            // the 5 characters of the key: "message.asp?u_id=&x=1" becomes
            // "message.asp?u_id=ann&x=1".
            target.insert(key + 5, m_profile.value("User_id"));
        }
        navigate(target, false);
    });
}

// For a Hebrew user the whole address is decoded. Otherwise only "%20" changes, into the "+" that
// separates the ids of a custody list.
std::string ExchangeWnd::preparedUrl(const std::string& url) const {
    if (m_root != nullptr && m_root->isHebrew()) {
        return UrlCoder(m_root->language()).decode(url);
    }
    return replaceAll(url, "%20", "+");
}

// Sets the page kind anew for each address. Exchange reads these flags to decide whether a pick
// becomes an offer, part of an answer or nothing.
void ExchangeWnd::onNavigateComplete2(const std::string& url) {
    if (!m_downloadPending) {
        m_pageReady = true; // a navigation without a new document leaves the page ready
    }
    m_pendingCommitted = true;
    const std::string prepared = preparedUrl(url);
    m_onPostPage = containsAfterFirst(prepared, "post.asp") || containsAfterFirst(prepared, "postCD.asp");
    // An answer is a posting page without "InReplyTo=0", the text postOffer puts into a new offer.
    // An answer takes picks through the page's script, so the offer button goes.
    m_onReplyPage = m_onPostPage && prepared.find("InReplyTo=0") == std::string::npos;
    if (m_onReplyPage && m_owner != nullptr) {
        m_owner->showButton(Exchange::offerButton, false);
    }
    m_onMessagePage =
        containsAfterFirst(prepared, "message.asp") || containsAfterFirst(prepared, "messageCD.asp");
    if (m_onMessagePage && m_owner != nullptr) {
        m_owner->showButton(Exchange::offerButton, false);
    }
    if (!containsAfterFirst(prepared, CustodyReport::marker)) {
        return;
    }
    // Only the market may change the collection: any other page could name the user's
    // characters for deletion.
    if (!m_profile.onSite(url)) {
        logError("Exchange: a custody report from outside the site was ignored");
        return;
    }
    applyCustodyReport(CustodyReport::read(prepared));
}

// Works through the report in a fixed order: download, delete, take back, mark as posted, and last
// the way back to the forum. A part the address did not name is an empty list or an absent value
// and is passed over. The events are sent synchronously through the root, so each change is made
// before the next begins.
void ExchangeWnd::applyCustodyReport(const CustodyReport& report) {
    if (report.downloadCount) {
        trace("downloading dedu. num of dedu: " + std::to_string(*report.downloadCount));
        if (*report.downloadCount != 0) {
            DownloadDeduEv download(true);
            send(download);
        }
    }
    if (!report.deleteList.empty()) {
        trace("deleting dedu. dedu: " + report.deleteList);
    }
    for (const std::string& id : report.toDelete) {
        RemoveWubfromTreeEv remove(id);
        send(remove);
    }
    if (!report.returnList.empty()) {
        trace("returning dedu. dedu: " + report.returnList);
    }
    for (const std::string& id : report.toReturn) {
        SetWubLocationEv back("c", id);
        send(back);
    }
    if (!report.postList.empty()) {
        trace("posting dedu. dedu: " + report.postList);
    }
    const std::string userId = m_profile.value("User_id");
    for (const std::string& postedId : report.posted) {
        const std::string localId = CustodyReport::localIdOf(postedId, userId);
        // Only an id with this user's local prefix is renamed: "L-ann-42" turns the local "42"
        // into "L-ann-42", first in the table and then, by the event, in the running program.
        // Other ids are already known by their posted form.
        if (!localId.empty()) {
            renameLocalRow(localId, postedId);
            trace("chngId dedu. id orig: id:\n " + localId + " " + postedId);
            ChangeWUBIdEv change(localId, postedId);
            send(change);
        }
        // Uses the posted id, so it has to come after the rename.
        SetWubLocationEv onMarket("s", postedId);
        send(onMarket);
    }
    if (report.forumPage) {
        // Not from inside the page's own notification.
        const std::string forum = *report.forumPage + "?updateCustody=yes&u_id=" + userId +
                                  "&nn=" + std::to_string(collectionSizeLessOne()) + "&GameVer=1";
        if (m_page.page() != nullptr) {
            std::weak_ptr<platform::web::PageEvents> alive = m_events;
            // The address is captured by value, because the report no longer exists when the
            // posted call runs.
            m_page.page()->post([this, alive, forum] {
                if (!alive.expired()) {
                    navigate(forum, false);
                }
            });
        }
    }
}

// The row is loaded under the old id and written back with the new one. The update must still
// select by the old id, which the stored row bears until then; without such a row nothing is
// written.
void ExchangeWnd::renameLocalRow(const std::string& localId, const std::string& postedId) {
    DbTable dedu(db::DEDU::TABLE, "");
    dedu.selectWhere(db::DEDU::ID, localId);
    if (!dedu.fetchNext()) {
        return;
    }
    dedu.setField(db::DEDU::ID, postedId);
    dedu.updateWhere(db::DEDU::ID, localId);
}

// A document that completes after navigate but before the new address has committed finds
// m_pendingCommitted false and changes nothing. Once both flags are set the page is ready, and the
// pending mark is cleared so that later navigations without a new document are recognised.
void ExchangeWnd::onDocumentComplete(const std::string&) {
    if (m_downloadPending && m_pendingCommitted) {
        m_pageReady = true;
        m_downloadPending = false;
    }
}

void ExchangeWnd::navigate(const std::string& url, bool noHistory) {
    if (platform::web::PageWindow* window = m_page.page()) {
        // The page shown now takes no picks from here on, and its document finishing late does
        // not make the new one ready.
        m_pageReady = false;
        // Set before the window is told to navigate, since its events may arrive during that call.
        m_downloadPending = true;
        m_pendingCommitted = false;
        window->navigate(url, noHistory);
    }
}

// Until the first createClient has made a page window, the statement is dropped.
void ExchangeWnd::runScript(const std::string& statement) {
    if (platform::web::PageWindow* window = m_page.page()) {
        window->runScript(statement);
    }
}
