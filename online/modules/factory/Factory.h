#pragma once
// The hub module "Factory": the site's character factory, where the user receives new
// characters.

#include "hub/dialogs/HtmlCtrl.h"
#include "hub/modules/Activity.h"

#include <memory>

class FactoryWnd;
class ModuleRegistry;

class Factory : public Activity {
public:
    static constexpr const char* name = "Factory";

    explicit Factory(const ModuleContext& context,
                     HtmlCtrl::PageWindowFactory pages = HtmlCtrl::webKitPages());
    ~Factory() override;

    static void registerIn(ModuleRegistry& registry);

    void execEvent(Event& event) override;
    void createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                       bool restore) override;
    void createWindow(CMainFrame& frame) override;
    void createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) override;

    // The frame (or, in tests, any window) the page goes into.
    void attachTo(wxWindow& parent);
    FactoryWnd* pageWindow() const { return m_pageWindow.get(); }

private:
    std::unique_ptr<FactoryWnd> m_pageWindow;
    HtmlCtrl::PageWindowFactory m_pages;
};
