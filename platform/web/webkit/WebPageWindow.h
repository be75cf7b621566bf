#pragma once
// The page window on wxWebView (WebKitGTK): owns its web view, reports the main frame's
// navigations and the injected script's messages to the owner, and goes inert when its parent
// destroys the view first.

#include "platform/web/PageScriptOptions.h"
#include "platform/web/PageWindow.h"
#include "platform/web/webkit/WebKitFunctions.h"

#include <optional>

class wxWebView;
class wxWebViewEvent;
class wxWindowDestroyEvent;

namespace platform::web {

class WebPageWindow final : public PageWindow {
public:
    // urlFor turns an address given to navigate into the URL the view loads (pageUrlFor).
    WebPageWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                  const std::string& name, PageUrlFor urlFor);
    ~WebPageWindow() override;
    WebPageWindow(const WebPageWindow&) = delete;
    WebPageWindow& operator=(const WebPageWindow&) = delete;

    wxWindow* window() override;
    void navigate(const std::string& address, bool noHistory) override;
    void goBack() override;
    void runScript(const std::string& statement) override;
    void post(std::function<void()> continuation) override;
    void setEvents(std::weak_ptr<const PageEvents> events) override;
    void bindElements(const std::vector<std::string>& elements) override;
    void exposeMainApp(bool expose) override;
    std::string currentUrl() const override;

    // Whether files dragged onto the view would be taken (never, once made).
    bool takesDrops() const;

private:
    static void onScriptMessage(void* contentManager, void* javascriptResult, void* data);

    void onNavigating(wxWebViewEvent& event);
    void onNavigated(wxWebViewEvent& event);
    void onLoaded(wxWebViewEvent& event);
    void onDestroy(wxWindowDestroyEvent& event);

    // Calls the owner's events (when it still has them) through call; false when this object was
    // destroyed meanwhile, in which case the caller must return at once.
    template <class Call>
    bool deliver(Call&& call);

    // Lets go of the view and everything tied to it; afterwards every call does nothing.
    void detach();
    void applyScriptOptions();
    void forgetSavedHistory();
    // Whether a main-frame event belongs to the owner's pages (and is to be reported).
    bool isOwnersPage(const wxWebViewEvent& event);

    const WebKitFunctions& m_webKit = WebKitFunctions::get();
    PageUrlFor m_urlFor;
    wxWebView* m_view = nullptr;
    std::optional<WebKitFunctions::Connection> m_messages;
    // Alive while the view is: continuations and deliveries hold it weakly.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    std::weak_ptr<const PageEvents> m_events;
    PageScriptOptions m_options;
    // The owner has asked for a page: until then the view's own first load is not reported.
    bool m_navigated = false;
    // The view's own first load (of about:blank, which wx always starts) has not ended yet; its
    // events can come after the owner's first navigate and are not reported either.
    bool m_initialLoad = true;
    bool m_documentReady = false;
    std::vector<std::string> m_pendingScripts;
    // The back/forward list before a load that must not stay in it; put back when it commits.
    void* m_savedHistory = nullptr;
    // The list as the view's own first load left it, for a load without history asked before that
    // load ended (a list taken earlier would be empty, and an empty one cannot be put back).
    void* m_initialHistory = nullptr;
    bool m_restoreInitialHistory = false;
    int m_delivering = 0;
};

} // namespace platform::web
