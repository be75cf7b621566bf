#pragma once
// The exchange module's page: the market of the site. It tells the module what kind of page is
// shown (a posting page, an answer to an offer, a message page) and whether the page may take the
// user's picks, sends the store link to the site module, asks for a sign-up before a message page,
// and brings the collection in line with the market's custody report.

#include "online/modules/ModulePage.h"
#include "online/modules/ModuleProfile.h"
#include "online/pages/PageHostBinder.h"

#include <memory>
#include <string>

class Event;
class Exchange;
class GlobalControl;
class IniFile;
struct CustodyReport;

class ExchangeWnd {
public:
    static constexpr char storeMarker[] = "STORENAVIGATE.HTM";
    static constexpr char messageMarker[] = "MESSAGECD.ASP";

    // owner: the module, which outlives its page window.
    ExchangeWnd(GlobalControl* root, HtmlCtrl::PageWindowFactory pages, Exchange* owner);
    ExchangeWnd(const ExchangeWnd&) = delete;
    ExchangeWnd& operator=(const ExchangeWnd&) = delete;
    ~ExchangeWnd();

    void setParent(wxWindow* parent) { m_page.setParent(parent); }
    // Makes the page window and opens startUrl, or with restore only moves it; answers the window
    // the frame shows.
    wxWindow* createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore,
                           const std::string& startUrl);

    platform::web::NavigationDecision onBeforeNavigate2(const std::string& url);
    void onNavigateComplete2(const std::string& url);
    void onDocumentComplete(const std::string& url);

    // Not from inside one of the page's own notifications.
    void navigate(const std::string& url, bool noHistory);
    void runScript(const std::string& statement);

    bool pageReady() const { return m_pageReady; }
    bool onPostPage() const { return m_onPostPage; }
    bool onReplyPage() const { return m_onReplyPage; }
    bool onMessagePage() const { return m_onMessagePage; }
    // Any posting page: a new offer or an answer to one.
    bool onPostingPage() const { return m_onPostPage || m_onReplyPage; }

    // The characters of the collection less one, never below 0: what the market's addresses call
    // "nn".
    int collectionSizeLessOne() const;

    platform::web::PageWindow* page() const { return m_page.page(); }
    std::shared_ptr<HtmlPageEventHost> currentHost() const;

private:
    // The URL as the page-kind and custody steps read it.
    std::string preparedUrl(const std::string& url) const;
    void applyCustodyReport(const CustodyReport& report);
    // The DEDU row of localId takes the posted id.
    void renameLocalRow(const std::string& localId, const std::string& postedId);
    void askForSignUpThenOpen(const std::string& url);
    void send(Event& event);

    GlobalControl* m_root;
    ModuleProfile m_profile;
    Exchange* m_owner;
    ModulePage m_page;
    std::unique_ptr<PageHostBinder> m_binder;
    std::shared_ptr<platform::web::PageEvents> m_events;
    // A load was allowed and its document has not completed yet.
    bool m_downloadPending {false};
    // The pending load has committed: a document that completes before that is the one it
    // replaces, finishing late.
    bool m_pendingCommitted {false};
    bool m_onPostPage {false};
    bool m_onReplyPage {false};
    bool m_onMessagePage {false};
    // The page has loaded and may take the user's picks.
    bool m_pageReady {false};
};
