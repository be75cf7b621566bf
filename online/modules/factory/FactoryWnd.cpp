/*
 * Builds the factory page's start address, steers its links and turns its results into hub events.
 * onBeforeNavigate2 cancels a link that holds the PUT_PARAMS- marker, and goToSitePage posts the
 * same page with the account added, after a sign-up if there is no account. onNavigateComplete2
 * then starts the download or the starter order. The profile values j703, StarterDemoMode, dD, dM
 * and dY carry what was ordered or received from one navigation to the next.
 */
#include "online/modules/factory/FactoryWnd.h"

#include "core/catalogue/Wubker.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/web/ScriptQuote.h"
#include "core/web/UrlMarkers.h"
#include "hub/dialogs/SkinMessageBox.h"
#include "online/modules/ModulePages.h"
#include "online/modules/factory/FactoryPageHost.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <algorithm>

using platform::web::NavigationDecision;
namespace mp = module_pages;

namespace {

void trace(const std::string& text) {
    if (traceEnabled()) {
        traceLine(text);
    }
}

std::tm localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm today {};
    localtime_r(&now, &today);
    return today;
}

} // namespace

FactoryWnd::FactoryWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages, Factory* owner,
                       std::function<std::tm()> today)
    : m_root(root), m_profile(root), m_owner(owner), m_today(today ? std::move(today) : localToday),
      m_page(root, std::move(pages)), m_events(std::make_shared<platform::web::PageEvents>()) {
    m_events->beforeNavigate = [this](const std::string& url) { return onBeforeNavigate2(url); };
    m_events->navigateComplete = [this](const std::string& url) { onNavigateComplete2(url); };
}

FactoryWnd::~FactoryWnd() {
    // The binder was built on *m_events, so it goes first. Resetting m_events then makes the weak
    // pointers held by posted steps and click callbacks expire.
    m_binder.reset();
    m_events.reset();
}

std::shared_ptr<HtmlPageEventHost> FactoryWnd::currentHost() const {
    return m_binder ? m_binder->currentHost() : nullptr;
}

int FactoryWnd::seriesCount() const {
    const Wubker* wubker = m_root != nullptr ? m_root->wubker() : nullptr;
    return wubker != nullptr ? wubker->getSeriesCount() : 0;
}

bool FactoryWnd::hebrew() const {
    return m_root != nullptr && m_root->isHebrew();
}

void FactoryWnd::send(Event& event) {
    if (m_root != nullptr) {
        m_root->execEvent(event);
    }
}

wxWindow* FactoryWnd::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    std::string address;
    if (!restore) {
        const ModuleProfile::Account user = m_profile.account();
        const int series = seriesCount();
        // The starter flag needs both at most 6 series and no pack ordered yet (j703 still 0).
        // With 4 series and j703 at 0 the address gets starterPack=yes and nn=3; with 0 or 1
        // series nn is 0.
        const bool starter = series <= 6 && m_profile.intValue("j703", 0) == 0;
        const std::string query = "?u_id=" + user.userId + "&password=" + user.password;
        const std::string page = settings.readString("MAIN_PAGE", "Page", "") + query;
        try {
            address = mp::startAddress(page, m_profile.value("QuorvanaPath"));
            if (!mp::isUrl(page) && page.size() >= 7 && starter) {
                address = mp::starterVariant(address);
            }
        } catch (const mp::PageOutsideInstallation& error) {
            logError(std::string("Factory: ") + error.what() + " (" + settings.getFileName() + ")");
            platform::messageBox(error.what(), "Factory", platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Error);
        }
        // The start page carries the account twice, as the factory's pages expect.
        address += query + "&starterPack=" + (starter ? "yes" : "no") +
                   "&nn=" + std::to_string(std::max(0, series - 1)) + "&GameVer=1";
    }
    // The binder is the page's listener: it makes a host for every factory page and passes the
    // navigations on to this window.
    return m_page.open(layoutPrefix, settings, restore, address, [this](platform::web::PageWindow& page) {
        // Hosts are handed out as shared pointers and may outlive this window, so the click
        // callback checks alive before it uses this.
        std::weak_ptr<platform::web::PageEvents> alive = m_events;
        m_binder = std::make_unique<PageHostBinder>(
            page,
            [this, alive] {
                return std::make_unique<FactoryPageHost>([this, alive](const std::string& link) {
                    if (!alive.expired()) {
                        openStore(link);
                    }
                });
            },
            *m_events);
    });
}

NavigationDecision FactoryWnd::onBeforeNavigate2(const std::string& url) {
    trace("FactoryWnd::OnBeforeNavigate2. URL= " + url);
    // Kept in upper case so that the marker searches below ignore case; a page name cut from it is
    // then upper case too.
    m_currentUrl = upperCaseUrl(url);
    std::string starter =
        platform::fs::equalsIgnoringCase(m_profile.value("starterModule"), "Factory") ? "yes" : "no";

    // On a CD installation a -GETWUB link counts as the daily character once the user has 6 or
    // more series, unless demo mode is on. If today's was already taken the link is cancelled.
    // Otherwise it is replaced by a marker address, PUT_PARAMS-h_getDailyWub.asp in Hebrew, so the
    // steps below treat it like any other marked link.
    if (m_root != nullptr && m_root->cdInstallation() && mp::names(m_currentUrl, "-GETWUB") &&
        seriesCount() >= 6 && m_profile.intValue("StarterDemoMode", 0) == 0) {
        trace("FactoryWnd::OnBeforeNavigate2. 1");
        if (!checkDailyCharacter()) {
            trace("FactoryWnd::OnBeforeNavigate2. 3");
            return NavigationDecision::cancel;
        }
        trace("FactoryWnd::OnBeforeNavigate2. 2");
        m_currentUrl = std::string(mp::putParams) + (hebrew() ? "h_" : "") + "getDailyWub.asp";
        starter = "no";
    }

    const std::size_t put = m_currentUrl.find(mp::putParams);
    if (put == std::string::npos) {
        return NavigationDecision::allow;
    }
    // The tutorial's first lesson keeps the user on the factory's own page.
    // (No tutorial runs in this version yet: there is nothing to wait for.)
    trace("FactoryWnd::OnBeforeNavigate2. 4");
    const std::string page = m_currentUrl.substr(put + std::string(mp::putParams).size());
    if (m_profile.account().userId.empty()) {
        trace("FactoryWnd::OnBeforeNavigate2. 4");
        if (platform::web::PageWindow* window = m_page.page()) {
            std::weak_ptr<platform::web::PageEvents> alive = m_events;
            // Posted so that this notification can return cancel first. The window may be closed
            // while the sign-up runs, so alive is tested before a member is used again; signUp
            // itself is local to the step.
            window->post([this, alive, page, starter] {
                RegisterAtSiteEv signUp;
                send(signUp);
                if (alive.expired()) {
                    return;
                }
                if (!signUp.result) {
                    trace("FactoryWnd::OnBeforeNavigate2. 5");
                    return;
                }
                goToSitePage(page, starter);
            });
        }
        return NavigationDecision::cancel;
    }
    goToSitePage(page, starter);
    return NavigationDecision::cancel;
}

// Reads the account afresh, as a sign-up may have just created it. An empty skin name is reported
// but does not stop the navigation; the resolution sent is then 1024.
void FactoryWnd::goToSitePage(const std::string& page, const std::string& starter) {
    const ModuleProfile::Account user = m_profile.account();
    const std::string skinFile = m_profile.value("SkinFullFileName");
    if (skinFile.empty()) {
        platform::messageBox(noSkinMessage, "", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::None);
    }
    const std::string resolution = skinFile.find("MirabelQV600_800") != std::string::npos ? "640" : "1024";
    m_currentUrl = m_profile.value("homeSiteUrl") + "/" + page;
    m_currentUrl += mp::querySeparator(m_currentUrl) + "u_id=" + m_profile.encoded(user.userId) +
                    "&password=" + m_profile.encoded(user.password) + "&starterPack=" + starter +
                    "&resltn=" + resolution;
    platform::web::PageWindow* window = m_page.page();
    if (window == nullptr) {
        return;
    }
    // The page's script hears of the account only on the factory's own pages.
    if (currentHost() != nullptr && m_profile.onSite(window->currentUrl())) {
        window->runScript("injectUserDetails(" + jsQuote(user.userId) + "," + jsQuote(user.password) + ")");
    }
    // A copy, because m_currentUrl may name another link by the time the step runs. The step is
    // posted since this method can be called from within the page's own before-navigate
    // notification.
    const std::string target = m_currentUrl;
    window->post([window, target] { window->navigate(target, false); });
    trace("FactoryWnd::OnBeforeNavigate2 end. _URL= " + m_currentUrl);
}

void FactoryWnd::onNavigateComplete2(const std::string& url) {
    const std::string upper = upperCaseUrl(url);
    trace("FactoryWnd::OnNavigateComplete2. URL= " + url);
    // A success address ends the method either way: on the site it starts the download, elsewhere
    // it is ignored, and in neither case is a starter pack ordered.
    if (mp::names(upper, "SUCCEED=YES")) {
        if (!m_profile.onSite(url)) {
            return;
        }
        trace("FactoryWnd::OnNavigateComplete2. 1");
        DownloadDeduEv download(true);
        send(download);
        return;
    }
    trace("FactoryWnd::OnNavigateComplete2. 2");
    if (m_root != nullptr && m_root->cdInstallation() && mp::names(upper, "-GETWUB")) {
        orderStarterPack(upper);
    }
}

void FactoryWnd::orderStarterPack(const std::string&) {
    const int ordered = m_profile.intValue("j703", 0);
    trace("FactoryWnd::OnNavigateComplete2. 3 st_pack: " + std::to_string(ordered));
    const bool demoMode = m_profile.intValue("StarterDemoMode", 0) != 0;
    const int series = seriesCount();
    // Outside demo mode the pack shrinks with the series beyond the first: 0 or 1 series give 10,
    // 5 give 6. One is of starterType and the loop, starting at 1, asks for the rest with an empty
    // type, so 3 series mean 1 plus 7, 8 in all.
    const int count = demoMode ? 6 : 10 - std::max(0, series - 1);
    if (ordered == 0 && (series <= 5 || demoMode)) {
        trace("FactoryWnd::OnNavigateComplete2. 4 st_pack: 0");
        PrepareWUBAtFactory first(starterType);
        send(first);
        for (int i = 1; i < count; ++i) {
            PrepareWUBAtFactory drawn("");
            send(drawn);
        }
        // Marks the pack as ordered, which blocks another one on later arrivals, in demo mode too.
        m_profile.writeInt("j703", 1);
        DownloadDeduEv build(false);
        send(build);
    }
    // Cleared whether or not a pack was ordered, so demo mode covers one such arrival at most.
    m_profile.writeInt("StarterDemoMode", 0);
}

// Answering true also uses up the day: the date is stored at once, so a second call on the same
// day answers false, whatever became of the character. tm_mon counts from 0 and tm_year from 1900,
// so 5 March 2024 is stored as 5, 3 and 2024.
bool FactoryWnd::checkDailyCharacter() {
    const std::tm today = m_today();
    const int day = today.tm_mday;
    const int month = today.tm_mon + 1;
    const int year = today.tm_year + 1900;
    // The year came later: a date stored without one counts for any year, as it always did.
    const int storedYear = m_profile.intValue("dY", 0);
    if (m_profile.intValue("dD", 0) == day && m_profile.intValue("dM", 0) == month &&
        (storedYear == 0 || storedYear == year)) {
        SkinMessageBox::show(m_root != nullptr ? m_root->getText("DEDuReceived") : std::string(), "");
        return false;
    }
    m_profile.writeInt("dD", day);
    m_profile.writeInt("dM", month);
    m_profile.writeInt("dY", year);
    return true;
}

// The button event goes first, because Site drops an address that arrives while it has no page
// window. storeLink must bring no query of its own, since ?u_id= is put straight after it.
void FactoryWnd::openStore(const std::string& storeLink) {
    const ModuleProfile::Account user = m_profile.account();
    const std::string url = m_profile.value("homeSiteUrl") + "//" + storeLink +
                            "?u_id=" + m_profile.encoded(user.userId) +
                            "&password=" + m_profile.encoded(user.password);
    ButtonPressedEv site("BUTTON_SITE");
    send(site);
    NavigateToSiteEv show(url);
    send(show);
}
