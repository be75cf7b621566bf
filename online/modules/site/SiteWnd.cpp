/*
 * Shows the site in a page window and adds the user's account to links that need it.
 * onBeforeNavigate2 either lets a navigation go or cancels it and posts a new address in its
 * place; where an account is needed and there is none, the posted step asks for a sign-up first.
 * onNavigateComplete2 starts the download when the site's thank-you address arrives.
 */
#include "online/modules/site/SiteWnd.h"

#include "core/events/OnlineEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/web/UrlMarkers.h"
#include "online/modules/ModulePages.h"
#include "platform/MessageBox.h"

using platform::web::NavigationDecision;
namespace mp = module_pages;

SiteWnd::SiteWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages)
    : m_root(root), m_profile(root), m_page(root, std::move(pages)),
      m_events(std::make_shared<platform::web::PageEvents>()) {
    m_events->beforeNavigate = [this](const std::string& url) { return onBeforeNavigate2(url); };
    m_events->navigateComplete = [this](const std::string& url) { onNavigateComplete2(url); };
}

SiteWnd::~SiteWnd() {
    m_events.reset();
}

wxWindow* SiteWnd::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    std::string address;
    if (!restore) {
        const Account user = m_profile.account();
        std::string page = settings.readString("MAIN_PAGE", "Page", "");
        // An empty entry gets no query, so startAddress is given an empty page and not a bare
        // account query.
        if (!page.empty()) {
            page += "?u_id=" + user.userId + "&password=" + user.password;
        }
        try {
            address = mp::startAddress(page, m_profile.value("QuorvanaPath"));
        } catch (const mp::PageOutsideInstallation& error) {
            logError(std::string("Site: ") + error.what() + " (" + settings.getFileName() + ")");
            platform::messageBox(error.what(), "Site", platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Error);
        }
    }
    return m_page.open(layoutPrefix, settings, restore, address,
                       [this](platform::web::PageWindow& page) { page.setEvents(m_events); });
}

NavigationDecision SiteWnd::onBeforeNavigate2(const std::string& url) {
    m_lastUrl = url;
    const std::string upper = upperCaseUrl(url);
    const Account user = m_profile.account();
    const bool accountPage = mp::namesAccountMarker(upper);
    if (upper.find(mp::putParams) != std::string::npos) {
        const std::string page = mp::pageAfterPutParams(url);
        // Takes the account as an argument, so it serves both a known account and one that a
        // sign-up has just made. A page of shop.asp gives homeSiteUrl, "//shop.asp", then u_id,
        // password and ssma.
        const auto rewrite = [this, page](const Account& now) {
            const std::string target = m_profile.value("homeSiteUrl") + "//" + page;
            return target + mp::querySeparator(target) + "u_id=" + m_profile.encoded(now.userId) +
                   "&password=" + m_profile.encoded(now.password) +
                   "&ssma=" + m_profile.encoded(now.password);
        };
        // Only an account page waits for a sign-up; with no account, other marked links go out
        // with empty account values.
        if (accountPage && user.userId.empty()) {
            signUpThen(rewrite);
        } else {
            navigateLater(rewrite(user));
        }
        return NavigationDecision::cancel;
    }
    // The account goes to the site's own pages only.
    if (accountPage && user.userId.empty() && m_profile.onSite(url)) {
        // Here the address itself is kept and only extended. If the user declines the sign-up, the
        // page on show stays, as the navigation is cancelled and no other follows.
        signUpThen([this, url](const Account& now) {
            return url + mp::querySeparator(url) + "u_id=" + m_profile.encoded(now.userId) +
                   "&ssma=" + m_profile.encoded(now.password) + "&pwd=" + m_profile.encoded(now.password);
        });
        return NavigationDecision::cancel;
    }
    return NavigationDecision::allow;
}

void SiteWnd::onNavigateComplete2(const std::string& url) {
    // The marker alone is not enough: an address outside the site starts no download.
    if (containsAfterFirst(url, thankYouMarker) && m_profile.onSite(url) && m_root != nullptr) {
        DownloadDeduEv download(true);
        m_root->execEvent(download);
    }
}

// The address is worked out inside the posted step, after the sign-up, because the account it
// needs does not exist earlier.
void SiteWnd::signUpThen(std::function<std::string(const Account&)> address) {
    platform::web::PageWindow* page = m_page.page();
    if (page == nullptr || m_root == nullptr) {
        return;
    }
    std::weak_ptr<platform::web::PageEvents> alive = m_events;
    page->post([this, alive, address = std::move(address)] {
        RegisterAtSiteEv signUp;
        m_root->execEvent(signUp);
        // The sign-up ran its own dialog: the page may be gone by now.
        if (!signUp.result || alive.expired()) {
            return;
        }
        const std::string url = address(m_profile.account());
        m_lastUrl = url;
        navigate(url);
    });
}

// Posted so that the page is not told to navigate while it still waits for the answer of
// onBeforeNavigate2. m_lastUrl names the new address even before the step runs.
void SiteWnd::navigateLater(std::string url) {
    m_lastUrl = url;
    if (platform::web::PageWindow* page = m_page.page()) {
        page->post([this, url = std::move(url)] { navigate(url); });
    }
}

void SiteWnd::navigate(const std::string& url) {
    if (platform::web::PageWindow* page = m_page.page()) {
        page->navigate(url, false);
    }
}

void SiteWnd::goBack() {
    if (platform::web::PageWindow* page = m_page.page()) {
        page->goBack();
    }
}
