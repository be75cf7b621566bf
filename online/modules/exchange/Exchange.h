#pragma once
// The hub module "Exchange": the site's market, where children swap characters. Picks in the tree
// become offers or parts of an answer, the page reports the deal the user chose, and the skin's
// "deal done" button sends it.

#include "hub/app/TreePick.h"
#include "hub/dialogs/HtmlCtrl.h"
#include "hub/modules/Activity.h"
#include "online/modules/ModuleProfile.h"

#include <functional>
#include <memory>
#include <string>

class ExchangeWnd;
class ModuleRegistry;
class Wub;

class Exchange : public Activity {
public:
    static constexpr const char* name = "Exchange";
    static constexpr char dealDoneButton[] = "BUTTON_DEALDONE";
    static constexpr char offerButton[] = "BUTTON_OFFER";
    static constexpr char respondButton[] = "BUTTON_RESPOND";

    // Shows (true) or hides a skin button of the frame by name.
    using ButtonSwitch = std::function<void(const std::string& name, bool show)>;

    explicit Exchange(const ModuleContext& context,
                      HtmlCtrl::PageWindowFactory pages = HtmlCtrl::webKitPages());
    ~Exchange() override;

    static void registerIn(ModuleRegistry& registry);

    void execEvent(Event& event) override;
    void createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                       bool restore) override;
    void onButton(const std::string& buttonName) override;
    void createWindow(CMainFrame& frame) override;
    void createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) override;

    // The frame (or, in tests, any window) the page goes into, and the switch of its buttons.
    void attachTo(wxWindow& parent, ButtonSwitch buttons);

    // The page reported the user's choice in a deal.
    void setDealState(const std::string& state);
    // Offers the picked character on the market; false when the user would not sign up.
    bool postOffer();
    void showButton(const std::string& buttonName, bool show) const;

    ExchangeWnd* pageWindow() const { return m_pageWindow.get(); }
    const std::string& dealState() const { return m_dealState; }
    const std::string& startUrl() const { return m_startUrl; }

private:
    void onActivate(Wub& wub);
    void onPick(Wub& wub);
    // The page's setReplyWub call for a character: two arguments, four on a CD installation.
    std::string replyWubCall(const Wub& wub) const;
    // Asks for a sign-up when there is no account yet; false when there still is none.
    bool ensureAccount();
    bool cdInstallation() const;
    // "h_" for a Hebrew user, else empty.
    std::string pagePrefix() const;

    ModuleProfile m_profile;
    std::unique_ptr<ExchangeWnd> m_pageWindow;
    std::string m_dealState {"NONE"};
    std::string m_startUrl;
    // Set by a double-click, so that the pick that comes with it is not acted on.
    bool m_activating {false};
    HtmlCtrl::PageWindowFactory m_pages;
    ButtonSwitch m_showButton;
    // Every pick of the tree reaches the module as it reaches the hub: the character picked last.
    TreePick m_picked;
};
