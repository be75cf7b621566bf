#pragma once
// The site module's page: opens the site's start page with the account, rewrites "PUT_PARAMS-"
// links into pages of the site with the account attached, asks for a sign-up before an account
// page, and starts the download of new characters when the site thanks for a purchase.

#include "online/modules/ModulePage.h"
#include "online/modules/ModuleProfile.h"

#include <memory>
#include <string>

class GlobalControl;
class IniFile;

class SiteWnd {
public:
    static constexpr char thankYouMarker[] = "ThankYou.htm";

    SiteWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages);
    SiteWnd(const SiteWnd&) = delete;
    SiteWnd& operator=(const SiteWnd&) = delete;
    ~SiteWnd();

    void setParent(wxWindow* parent) { m_page.setParent(parent); }
    // The module's createClient; answers the window the frame shows.
    wxWindow* createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore);

    platform::web::NavigationDecision onBeforeNavigate2(const std::string& url);
    void onNavigateComplete2(const std::string& url);

    void navigate(const std::string& url);
    void goBack();

    const std::string& lastUrl() const { return m_lastUrl; }
    platform::web::PageWindow* page() const { return m_page.page(); }

private:
    using Account = ModuleProfile::Account;
    // After the page's decision: asks for a sign-up and, when the user now has an account, goes to
    // the address then makes (never inside the page's own notification).
    void signUpThen(std::function<std::string(const Account&)> address);
    void navigateLater(std::string url);

    GlobalControl* m_root;
    ModuleProfile m_profile;
    ModulePage m_page;
    std::shared_ptr<platform::web::PageEvents> m_events;
    std::string m_lastUrl;
};
