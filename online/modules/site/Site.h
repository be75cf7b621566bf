#pragma once
// The hub module "Site": the maker's web site inside the hub, with the skin's back button and the
// other modules' requests to show a page of it.

#include "hub/dialogs/HtmlCtrl.h"
#include "hub/modules/Activity.h"

#include <memory>

class ModuleRegistry;
class SiteWnd;

class Site : public Activity {
public:
    static constexpr const char* name = "Site";
    static constexpr const char* backButton = "BUTTON_BACK";

    explicit Site(const ModuleContext& context, HtmlCtrl::PageWindowFactory pages = HtmlCtrl::webKitPages());
    ~Site() override;

    static void registerIn(ModuleRegistry& registry);

    void execEvent(Event& event) override;
    void createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                       bool restore) override;
    void onButton(const std::string& buttonName) override;
    void createWindow(CMainFrame& frame) override;
    void createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) override;

    // The frame (or, in tests, any window) the page goes into.
    void attachTo(wxWindow& parent);
    SiteWnd* pageWindow() const { return m_pageWindow.get(); }

private:
    std::unique_ptr<SiteWnd> m_pageWindow;
    HtmlCtrl::PageWindowFactory m_pages;
};
