#pragma once
// The hub's event target for what the user sees: it turns events of the collection, the pages,
// the game and the agents into actions on the main frame, its tree, the character viewers and
// dialogs, and keeps the state of a character exchange that the main frame's commands read.

#include "hub/app/TreePick.h"
#include "hub/dialogs/HtmlCtrl.h"
#include "hub/dialogs/HtmlDialog.h"
#include "hub/views/ViewerWindows.h"

#include "core/events/EventTarget.h"

#include <wx/weakref.h>

#include <functional>
#include <string>

class AddWUBEv;
class AgentOptionsEv;
class AllocWUBEv;
class CMainFrame;
class CTreeViewDedu;
class CheckSeriesCompleteEv;
class DisplaySetup;
class CreateButtonsEv;
class ErrorEv;
class ExchangeDeduEv;
class GlobalControl;
class LoadGameEv;
class OfferWubEv;
class OpenAgentEv;
class OpenWubEv;
class PopUpScheduler;
class RemoteExchangeDeduEv;
class RemoveWubfromTreeEv;
class Wub;
class wxDialog;

class GUIEventTarget : public EventTarget {
public:
    static constexpr const char* errorCaption = "DEDu Error";
    static constexpr const char* remoteOfferedText = "Remote Offered: ";
    static constexpr const char* starterHelpPage = "StarterPackHelp.html";
    static constexpr const char* mpStarterHelpPage = "QV_Site\\MpStarterHelp.htm";
    // The users' message table that an added character's pop-up text is appended to.
    static constexpr const char* popDataTable = "new_PopData";

    GUIEventTarget(EventTarget* parent, ViewerContext viewers, std::function<std::string()> skinFile);
    ~GUIEventTarget() override;

    // The default dispatch, then this target's action for the event's id.
    void execEvent(Event& event) override;

    ViewerWindows& viewers() { return m_viewers; }

    // The state of an exchange with a partner, which the main frame's commands read.
    bool connected() const { return m_connected; }
    bool offering() const { return m_offering; }
    bool partnerReady() const { return m_partnerReady; }
    bool picked() const { return m_picked; }
    bool partnerOffered() const { return m_partnerOffered; }
    // Null once the offered character has left or its tree was rebuilt.
    Wub* offeredWub() const { return m_offeredWub.wub(); }
    Wub* pickedWub() const { return m_pickedWub.wub(); }
    bool desktopOn() const { return m_desktopOn; }
    // The banner of the last module load, while it is open.
    HtmlDialog* banner() const { return m_banner.get(); }

    // For tests: the page windows of the dialogs this target opens, the modal run of its modal
    // dialogs (the dialog's result) and the application's ready flag (isAppReady by default).
    void setPageWindows(HtmlCtrl::PageWindowFactory pages) { m_pages = std::move(pages); }
    void setModalRunner(std::function<int(wxDialog&)> run) { m_runModal = std::move(run); }
    void setReadiness(std::function<bool()> ready) { m_ready = std::move(ready); }
    // The display set-up a game takes over (the application's by default; none in tests).
    void setDisplay(std::function<DisplaySetup*()> display) { m_display = std::move(display); }
    // The pop-up message scheduler, asked each time: the application owns it, and there is none
    // before start-up made it or after shutdown deleted it.
    void setScheduler(std::function<PopUpScheduler*()> scheduler) { m_scheduler = std::move(scheduler); }

    void onErrorEv(const ErrorEv& event);
    void onAddWUBEv(AddWUBEv& event);
    void onOpenWubEv(OpenWubEv& event);
    void onLoadGameEv(LoadGameEv& event);
    void onExitGameEv();
    void showMpStarterHelp();
    void askAlwaysThroughServer();

private:
    GlobalControl* root() const;
    CTreeViewDedu* tree() const;
    std::string profileString(const std::string& key, const std::string& defaultValue) const;
    int profileInt(const std::string& key, int defaultValue) const;
    std::string text(const std::string& id) const;
    PopUpScheduler* scheduler() const;
    bool hebrew() const;
    // HomeSiteURL + "//", or on a CD installation the local site folder with a backslash.
    std::string helpBase() const;
    HtmlDialog* showModeless(HtmlDialog::Kind kind, const std::string& address, bool hebrew);

    void onAllocWUBEv(AllocWUBEv& event);
    void onCheckSeriesCompleteEv(CheckSeriesCompleteEv& event);
    void onOfferWubEv(OfferWubEv& event);
    void onExchangeDeduEv(ExchangeDeduEv& event);
    void onRemoteExchangeDeduEv(RemoteExchangeDeduEv& event);
    void onRemoteOffered(const std::string& name);
    void onCreateButtonsEv(CreateButtonsEv& event);
    void onDesktopEv();
    void onAgentEv();
    void onOpenAgentEv(OpenAgentEv& event);
    void onLoadModuleEv(const std::string& moduleName);
    void onAgentOptionsEv(AgentOptionsEv& event);
    void onRemoveWubfromTreeEv(RemoveWubfromTreeEv& event);
    void onWubViewerEv(int command);
    void clearExchange();
    void repaintFrame() const;

    ViewerWindows m_viewers;
    int m_colorModel {2};
    bool m_connected {false};
    bool m_offering {false};
    bool m_partnerReady {false};
    bool m_picked {false};
    bool m_partnerOffered {false};
    TreePick m_pickedWub;
    TreePick m_offeredWub;
    bool m_desktopOn {false};
    wxWeakRef<HtmlDialog> m_banner;
    bool m_albumBannerShown {false};
    bool m_exchangeBannerShown {false};
    // The id of the character the package being installed added, from its AddWUBEv.
    std::string m_addedId;
    HtmlCtrl::PageWindowFactory m_pages;
    std::function<int(wxDialog&)> m_runModal;
    std::function<bool()> m_ready;
    std::function<DisplaySetup*()> m_display;
    std::function<PopUpScheduler*()> m_scheduler;
};
