#pragma once
// The few GLib, GTK and WebKit calls that wx's web view does not offer, looked up in the running
// process, which has loaded their libraries with wx's web view. A call whose function is missing
// does nothing (the page window then lacks only that refinement).

#include <optional>
#include <string>

namespace platform::web {

class WebKitFunctions {
public:
    using MessageCallback = void (*)(void* contentManager, void* javascriptResult, void* data);

    static const WebKitFunctions& get();

    // Runs script in the main frame of webView; nothing comes back, and nothing refers to the
    // caller afterwards, so the view may go while the script runs.
    void evaluateScript(void* webView, const std::string& script) const;

    // The view's back/forward list (an owned reference, released with releaseSessionState), and
    // putting one back without loading anything.
    void* sessionState(void* webView) const;
    void restoreSessionState(void* webView, void* state) const;
    void releaseSessionState(void* state) const;

    // Removes the view's drop site, so that nothing dragged onto it is taken.
    void refuseDrops(void* webView) const;
    bool takesDrops(void* webView) const;

    // Registers the script message handler name on the view's content manager and connects
    // callback to its messages. Returns the content manager (referenced) and the connection, to be
    // given to disconnectScriptMessages; nothing when the functions are missing.
    struct Connection {
        void* contentManager = nullptr;
        unsigned long id = 0;
    };
    std::optional<Connection> connectScriptMessages(void* webView, const std::string& name,
                                                    MessageCallback callback, void* data) const;
    void disconnectScriptMessages(const Connection& connection) const;

    // The text of a message a page posted, when it posted a string.
    std::optional<std::string> messageText(void* javascriptResult) const;

private:
    WebKitFunctions();

    template <class Function>
    Function find(const char* name) const;

    void (*m_evaluateJavascript)(void*, const char*, long, const char*, const char*, void*, void*,
                                 void*) = nullptr;
    void (*m_runJavascript)(void*, const char*, void*, void*, void*) = nullptr;
    void* (*m_getSessionState)(void*) = nullptr;
    void (*m_restoreSessionState)(void*, void*) = nullptr;
    void (*m_sessionStateUnref)(void*) = nullptr;
    void (*m_dragDestUnset)(void*) = nullptr;
    void* (*m_dragDestGetTargetList)(void*) = nullptr;
    void* (*m_getUserContentManager)(void*) = nullptr;
    int (*m_registerScriptMessageHandler)(void*, const char*) = nullptr;
    unsigned long (*m_signalConnectData)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
    void (*m_signalHandlerDisconnect)(void*, unsigned long) = nullptr;
    void* (*m_objectRef)(void*) = nullptr;
    void (*m_objectUnref)(void*) = nullptr;
    void* (*m_resultJsValue)(void*) = nullptr;
    int (*m_jsValueIsString)(void*) = nullptr;
    char* (*m_jsValueToString)(void*) = nullptr;
    void (*m_free)(void*) = nullptr;
};

} // namespace platform::web
