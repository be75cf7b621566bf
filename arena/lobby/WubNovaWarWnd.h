#pragma once
// The arena lobby's page window: shows the lobby and game log pages, starts the game when the
// server's list of opponents arrives, tells the server which characters changed hands, and fills
// the game log page with the results the lobby reports.

#include "arena/lobby/GameResults.h"
#include "hub/dialogs/HtmlCtrl.h"
#include "online/modules/ModulePage.h"
#include "online/modules/ModuleProfile.h"
#include "online/pages/PageHostBinder.h"

#include <memory>
#include <string>
#include <vector>

class Event;
class GlobalControl;
class IniFile;
class Wub;
class WubNovaWar;

class WubNovaWarWnd {
public:
    // The service account's profile values (InstallUS): its password lives in the credential store.
    static constexpr char serviceUserKey[] = "ServiceUser_id";
    static constexpr double downloadDelay = 6.0;

    WubNovaWarWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages, WubNovaWar* owner);
    WubNovaWarWnd(const WubNovaWarWnd&) = delete;
    WubNovaWarWnd& operator=(const WubNovaWarWnd&) = delete;
    ~WubNovaWarWnd();

    void setParent(wxWindow* parent) { m_page.setParent(parent); }
    // Places the page at CLIENTINFO <layoutPrefix>_CORD and, the first time, opens the start page
    // without a history entry. Answers the window the frame shows as the module's client.
    wxWindow* createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore,
                           const std::string& startPage);

    // Goes to address; the page is not ready from this call until its document completes.
    void navigate(const std::string& address, bool noHistory);

    // The browser's notifications. The markers count only on the site's or the installation's
    // own pages.
    void onBeforeNavigate2(const std::string& url);
    void onNavigateComplete2(const std::string& url);
    void onDocumentComplete(const std::string& url);
    // Navigate-complete handling for an address the program built itself (the debug list).
    void navigateCompleted(const std::string& url);

    // Loads the game with the chosen characters against the opponents of list; countA is the
    // local player's number of pods, countB the number of opponents.
    void startGameFromList(const std::string& list, int countA, int countB);
    void addDedu(const std::vector<Wub*>& wubs);
    Wub* findWubById(const std::string& id) const;
    // kind 1 won, 2 lost (id and type of the character, the kind of the side that held it), −1 a
    // line of text (idOrText).
    void reportGameResult(const std::string& idOrText, int kind, const std::string& typeId, int ownerKind);
    void requestServerUpdate(const std::string& wubId, int kind);
    void runPageScript(const std::string& statement);

    // The end of the game: the characters taking part are let go, and the lost ones still to be
    // taken from the collection are handed over (taken only now, when no game part can use them).
    void clearGameDedu() { m_gameDedu.clear(); }
    std::vector<std::string> takeLostRemovals();
    const std::vector<std::string>& lostRemovals() const { return m_lostRemovals; }

    void setPlayerStatus(std::string status) { m_playerStatus = std::move(status); }
    const std::string& playerStatus() const { return m_playerStatus; }
    void setTakeLostDedu(bool take) { m_takeLostDedu = take; }
    bool takeLostDedu() const { return m_takeLostDedu; }
    bool pageReady() const { return m_pageReady; }
    const std::vector<PendingServerRequest>& pendingRequests() const { return m_pendingRequests; }
    const std::vector<GameLogRow>& logRows() const { return m_logRows; }
    const std::vector<Wub*>& gameDedu() const { return m_gameDedu; }
    platform::web::PageWindow* page() const { return m_page.page(); }
    std::shared_ptr<HtmlPageEventHost> currentHost() const;

private:
    bool cdInstallation() const;
    std::string text(const std::string& id) const;
    void send(Event& event);
    void appendCharacterRow(const Wub& wub, const std::string& status);
    void showGameLogRows();
    void openStore(const std::string& storeLink);
    // The last queued request, sent once the current navigation has ended.
    void sendNextPendingRequest();

    GlobalControl* m_root;
    ModuleProfile m_profile;
    WubNovaWar* m_owner;
    ModulePage m_page;
    std::unique_ptr<PageHostBinder> m_binder;
    std::shared_ptr<platform::web::PageEvents> m_events;

    bool m_pageReady {false};
    std::vector<PendingServerRequest> m_pendingRequests;
    std::vector<GameLogRow> m_logRows;
    std::vector<Wub*> m_gameDedu;
    std::string m_playerStatus;
    bool m_takeLostDedu {true};
    std::vector<std::string> m_lostRemovals;
};
