/*
 * Drives a wxWebView as a PageWindow: it filters the view's events down to the owner's main-frame
 * pages and passes them, with the script messages, to the owner's hooks through deliver. A hook
 * may destroy this object, so code after deliver must not touch members unless it returned true.
 * Scripts wait in a queue between a commit and the end of the load. A load without history works
 * by saving the back/forward list in navigate and restoring it in onNavigated. detach ends all
 * this once, whether the view or this object goes first.
 */
#include "platform/web/webkit/WebPageWindow.h"

#include "platform/web/InjectedScript.h"
#include "platform/web/PageMessage.h"

#include <wx/app.h>
#include <wx/webview.h>

namespace platform::web {

namespace {

wxString fromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

std::string toUtf8(const wxString& text) {
    const auto bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// The main frame's navigations carry no target; a named target is a sub-frame or a new window.
bool isMainFrame(const wxWebViewEvent& event) {
    return event.GetTarget().empty();
}

} // namespace

WebPageWindow::WebPageWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             const std::string& name, PageUrlFor urlFor)
    : m_urlFor(urlFor), m_view(wxWebView::New(parent, id, wxASCII_STR(wxWebViewDefaultURLStr), position, size,
                                              wxWebViewBackendDefault, 0, fromUtf8(name))) {
    if (m_view == nullptr) {
        return;
    }
    m_view->EnableContextMenu(false);
    m_view->Bind(wxEVT_WEBVIEW_NAVIGATING, &WebPageWindow::onNavigating, this);
    m_view->Bind(wxEVT_WEBVIEW_NAVIGATED, &WebPageWindow::onNavigated, this);
    m_view->Bind(wxEVT_WEBVIEW_LOADED, &WebPageWindow::onLoaded, this);
    m_view->Bind(wxEVT_DESTROY, &WebPageWindow::onDestroy, this);
    // Our own message handler rather than wx's AddScriptMessageHandler, which runs a script
    // synchronously (a nested main loop) and leaves the handler's alias in every frame.
    void* const webView = m_view->GetNativeBackend();
    // The callback gets this as a raw pointer, so detach has to disconnect it before the object is
    // gone.
    m_messages = m_webKit.connectScriptMessages(webView, std::string(messageHandlerName),
                                                &WebPageWindow::onScriptMessage, this);
    m_webKit.refuseDrops(webView);
    m_view->AddUserScript(fromUtf8(injectedScript(m_options)), wxWEBVIEW_INJECT_AT_DOCUMENT_START);
}

WebPageWindow::~WebPageWindow() {
    if (m_view == nullptr) {
        return;
    }
    wxWebView* const view = m_view;
    view->Unbind(wxEVT_WEBVIEW_NAVIGATING, &WebPageWindow::onNavigating, this);
    view->Unbind(wxEVT_WEBVIEW_NAVIGATED, &WebPageWindow::onNavigated, this);
    view->Unbind(wxEVT_WEBVIEW_LOADED, &WebPageWindow::onLoaded, this);
    // Unbound before Destroy, since the view's destroy event would otherwise call into an object
    // already destroyed.
    view->Unbind(wxEVT_DESTROY, &WebPageWindow::onDestroy, this);
    // Above zero when a hook further up this same call stack is deleting the window.
    const bool insideViewEvent = m_delivering > 0;
    detach();
    if (insideViewEvent) {
        // The view's own code still runs below us on the stack: it goes once that has returned.
        view->Hide();
        if (wxTheApp != nullptr) {
            wxTheApp->ScheduleForDestruction(view);
        }
    } else {
        view->Destroy();
    }
}

wxWindow* WebPageWindow::window() {
    return m_view;
}

void WebPageWindow::navigate(const std::string& address, bool noHistory) {
    if (m_view == nullptr) {
        return;
    }
    // Set before LoadURL, because isOwnersPage turns away events until the owner has navigated.
    m_navigated = true;
    // WebKitGTK's list cannot be cleared or paused (wx's ClearHistory and EnableHistory do nothing
    // there), so the list as it was before the load is put back when the load commits.
    if (!noHistory) {
        forgetSavedHistory();
    } else if (m_initialLoad) {
        // While the starting blank page still loads there is no settled list to save, so a flag
        // asks for the one isOwnersPage takes when that page is done.
        m_restoreInitialHistory = m_savedHistory == nullptr;
    } else if (m_savedHistory == nullptr && !m_restoreInitialHistory) {
        // Saved once per pending load: if B and then C are asked for without history before B
        // commits, the list from before B is the one put back.
        m_savedHistory = m_webKit.sessionState(m_view->GetNativeBackend());
    }
    m_view->LoadURL(fromUtf8(m_urlFor(address)));
}

void WebPageWindow::goBack() {
    if (m_view != nullptr && m_view->CanGoBack()) {
        m_view->GoBack();
    }
}

void WebPageWindow::runScript(const std::string& statement) {
    if (m_view == nullptr) {
        return;
    }
    // Queued statements run in onLoaded in the order they came.
    if (m_documentReady) {
        m_webKit.evaluateScript(m_view->GetNativeBackend(), statement);
    } else {
        m_pendingScripts.push_back(statement);
    }
}

void WebPageWindow::post(std::function<void()> continuation) {
    if (m_view == nullptr || wxTheApp == nullptr || !continuation) {
        return;
    }
    // Queued on the application and not on the view, so the call can outlive the window; the weak
    // pointer, expired by detach, then makes it do nothing.
    wxTheApp->CallAfter([alive = std::weak_ptr<char>(m_alive), continuation = std::move(continuation)] {
        if (!alive.expired()) {
            continuation();
        }
    });
}

void WebPageWindow::setEvents(std::weak_ptr<const PageEvents> events) {
    m_events = std::move(events);
}

void WebPageWindow::bindElements(const std::vector<std::string>& elements) {
    m_options.elements = elements;
    applyScriptOptions();
}

void WebPageWindow::exposeMainApp(bool expose) {
    m_options.exposeMainApp = expose;
    applyScriptOptions();
}

std::string WebPageWindow::currentUrl() const {
    // Before the first navigate the view shows its own starting page, which is reported as no
    // address.
    return m_view != nullptr && m_navigated ? toUtf8(m_view->GetCurrentURL()) : std::string();
}

bool WebPageWindow::takesDrops() const {
    return m_view != nullptr && m_webKit.takesDrops(m_view->GetNativeBackend());
}

void WebPageWindow::applyScriptOptions() {
    if (m_view == nullptr) {
        return;
    }
    const std::string script = injectedScript(m_options);
    // Scripts add up in the view, so the one with the old options has to go or documents would run
    // both.
    m_view->RemoveAllUserScripts();
    m_view->AddUserScript(fromUtf8(script), wxWEBVIEW_INJECT_AT_DOCUMENT_START);
    // The user script reaches later documents; the current one gets the new options by running it
    // directly.
    if (m_navigated) {
        m_webKit.evaluateScript(m_view->GetNativeBackend(), script);
    }
}

// Runs call with the owner's hooks, if they still exist, and returns false when the window was
// detached meanwhile. The locked pointer keeps the hooks alive during the call even if the owner
// drops them.
template <class Call>
bool WebPageWindow::deliver(Call&& call) {
    const auto events = m_events.lock();
    if (!events) {
        return true;
    }
    // A copy on the stack, as the member may be gone after the call; m_delivering is likewise left
    // alone then.
    const std::weak_ptr<char> alive = m_alive;
    ++m_delivering;
    call(*events);
    if (alive.expired()) {
        return false;
    }
    --m_delivering;
    return true;
}

void WebPageWindow::onNavigating(wxWebViewEvent& event) {
    event.Skip();
    if (!isOwnersPage(event)) {
        return;
    }
    const std::string url = toUtf8(event.GetURL());
    auto decision = NavigationDecision::allow;
    const bool alive = deliver([&](const PageEvents& events) {
        if (events.beforeNavigate) {
            decision = events.beforeNavigate(url);
        }
    });
    if (decision == NavigationDecision::cancel) {
        // The event belongs to the view, whose destruction is put off during a hook, so it can be
        // vetoed even when this object is gone.
        event.Veto();
        if (alive) {
            // The cancelled load will not commit, and its saved list must not be restored by a
            // later one.
            forgetSavedHistory();
        }
    }
}

void WebPageWindow::onNavigated(wxWebViewEvent& event) {
    event.Skip();
    if (!isOwnersPage(event)) {
        return;
    }
    // At the commit the new page has just entered the list; restoring the earlier list takes it
    // out again without a load.
    if (m_savedHistory != nullptr) {
        m_webKit.restoreSessionState(m_view->GetNativeBackend(), m_savedHistory);
    } else if (m_restoreInitialHistory) {
        m_webKit.restoreSessionState(m_view->GetNativeBackend(), m_initialHistory);
    }
    forgetSavedHistory();
    // Reset before the hook, so that statements it runs wait for the new document.
    m_documentReady = false;
    const std::string url = toUtf8(event.GetURL());
    deliver([&](const PageEvents& events) {
        if (events.navigateComplete) {
            events.navigateComplete(url);
        }
    });
}

void WebPageWindow::onLoaded(wxWebViewEvent& event) {
    event.Skip();
    if (!isOwnersPage(event)) {
        return;
    }
    // Set before the hook, and the queue is emptied first, so a statement run from
    // documentComplete comes after the queued ones.
    m_documentReady = true;
    for (const auto& statement : std::exchange(m_pendingScripts, {})) {
        m_webKit.evaluateScript(m_view->GetNativeBackend(), statement);
    }
    const std::string url = toUtf8(event.GetURL());
    deliver([&](const PageEvents& events) {
        if (events.documentComplete) {
            events.documentComplete(url);
        }
    });
}

// Also tracks the end of the starting blank load, so the handlers have to ask it before they do
// anything else with an event.
bool WebPageWindow::isOwnersPage(const wxWebViewEvent& event) {
    if (m_view == nullptr || !isMainFrame(event)) {
        return false;
    }
    if (m_initialLoad) {
        const bool blank = event.GetURL() == wxASCII_STR(wxWebViewDefaultURLStr);
        if (blank && event.GetEventType() == wxEVT_WEBVIEW_LOADED) {
            m_initialLoad = false;
            // The list with just the starting page, kept for navigations without history asked for
            // before this point.
            m_initialHistory = m_webKit.sessionState(m_view->GetNativeBackend());
            return false;
        }
        if (blank) {
            return false;
        }
        // A navigation that is merely starting can still be cancelled, so it does not end the
        // initial load; a commit or a finished load does.
        if (event.GetEventType() != wxEVT_WEBVIEW_NAVIGATING) {
            m_initialLoad = false; // the owner's load took its place
        }
    }
    return m_navigated;
}

void WebPageWindow::onDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events of child windows travel up to the view's handlers too, and those must not
    // detach it.
    if (event.GetEventObject() == m_view) {
        detach();
    }
}

void WebPageWindow::onScriptMessage(void* /*contentManager*/, void* javascriptResult, void* data) {
    auto* const self = static_cast<WebPageWindow*>(data);
    if (self->m_view == nullptr) {
        return;
    }
    const auto text = self->m_webKit.messageText(javascriptResult);
    if (!text) {
        return;
    }
    // A copy, because a hook may call bindElements or destroy the window while deliverPageMessage
    // still reads the options.
    const PageScriptOptions options = self->m_options;
    self->deliver([&](const PageEvents& events) { deliverPageMessage(*text, options, events); });
}

void WebPageWindow::forgetSavedHistory() {
    m_webKit.releaseSessionState(std::exchange(m_savedHistory, nullptr));
    m_restoreInitialHistory = false;
}

// Safe to repeat, as what is released is also cleared. Resetting m_alive cancels posted
// continuations and tells a running deliver to stop; m_view goes last because the null view is
// what turns later calls into no-ops.
void WebPageWindow::detach() {
    if (m_messages) {
        m_webKit.disconnectScriptMessages(*m_messages);
        m_messages.reset();
    }
    forgetSavedHistory();
    m_webKit.releaseSessionState(std::exchange(m_initialHistory, nullptr));
    m_pendingScripts.clear();
    m_alive.reset();
    m_view = nullptr;
}

} // namespace platform::web
