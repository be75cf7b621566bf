#pragma once
// The factory module's page: opens the factory's start page with the account and the starter
// flag, rewrites "PUT_PARAMS-" links with the account after handing it to the page's script,
// grants one daily character on a CD installation, orders the starter pack, and starts the
// download when the factory reports success.

#include "online/modules/ModulePage.h"
#include "online/modules/ModuleProfile.h"
#include "online/pages/PageHostBinder.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

class Event;
class Factory;
class GlobalControl;
class IniFile;

class FactoryWnd {
public:
    static constexpr char starterType[] = "WBTQWL";
    static constexpr char noSkinMessage[] = "Error in installation: No Skin Set";

    // today: the local date (tests set it); empty: the clock.
    FactoryWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages, Factory* owner,
               std::function<std::tm()> today = {});
    FactoryWnd(const FactoryWnd&) = delete;
    FactoryWnd& operator=(const FactoryWnd&) = delete;
    ~FactoryWnd();

    void setParent(wxWindow* parent) { m_page.setParent(parent); }
    wxWindow* createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore);

    platform::web::NavigationDecision onBeforeNavigate2(const std::string& url);
    void onNavigateComplete2(const std::string& url);
    // Whether today's character may still be taken; takes it when so.
    bool checkDailyCharacter();
    void openStore(const std::string& storeLink);

    const std::string& currentUrl() const { return m_currentUrl; }
    platform::web::PageWindow* page() const { return m_page.page(); }
    std::shared_ptr<HtmlPageEventHost> currentHost() const;

private:
    int seriesCount() const;
    bool hebrew() const;
    // Steps of a "PUT_PARAMS-" link after the account question.
    void goToSitePage(const std::string& page, const std::string& starter);
    void orderStarterPack(const std::string& upperUrl);
    void send(Event& event);

    GlobalControl* m_root;
    ModuleProfile m_profile;
    Factory* m_owner;
    std::function<std::tm()> m_today;
    ModulePage m_page;
    std::unique_ptr<PageHostBinder> m_binder;
    std::shared_ptr<platform::web::PageEvents> m_events;
    std::string m_currentUrl;
};
