/*
 * Looks up C functions of WebKit, GTK and GLib by name once and wraps them in calls that test the
 * pointers they need first. Objects pass through as void*, so no header of those libraries is
 * needed here. Two pairs hand out references that the caller must give back: sessionState with
 * releaseSessionState, and connectScriptMessages with disconnectScriptMessages.
 */
#include "platform/web/webkit/WebKitFunctions.h"

#include <dlfcn.h>

namespace platform::web {

// The lookups run on the first call and their results stay for the life of the process. That call
// must therefore come after the libraries are loaded: a name not found then stays null.
const WebKitFunctions& WebKitFunctions::get() {
    static const WebKitFunctions functions;
    return functions;
}

// RTLD_DEFAULT searches the libraries with global visibility, which is why the module that brings
// WebKit is opened with RTLD_GLOBAL. A name not found gives null.
template <class Function>
Function WebKitFunctions::find(const char* name) const {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

// Each pointer's declared type is what its lookup result is cast to, and nothing compares it with
// the library's real function. A signature in the class must match the C one exactly, or the call
// passes its arguments wrongly.
WebKitFunctions::WebKitFunctions() {
    m_evaluateJavascript = find<decltype(m_evaluateJavascript)>("webkit_web_view_evaluate_javascript");
    m_runJavascript = find<decltype(m_runJavascript)>("webkit_web_view_run_javascript");
    m_getSessionState = find<decltype(m_getSessionState)>("webkit_web_view_get_session_state");
    m_restoreSessionState = find<decltype(m_restoreSessionState)>("webkit_web_view_restore_session_state");
    m_sessionStateUnref = find<decltype(m_sessionStateUnref)>("webkit_web_view_session_state_unref");
    m_dragDestUnset = find<decltype(m_dragDestUnset)>("gtk_drag_dest_unset");
    m_dragDestGetTargetList = find<decltype(m_dragDestGetTargetList)>("gtk_drag_dest_get_target_list");
    m_getUserContentManager =
        find<decltype(m_getUserContentManager)>("webkit_web_view_get_user_content_manager");
    m_registerScriptMessageHandler = find<decltype(m_registerScriptMessageHandler)>(
        "webkit_user_content_manager_register_script_message_handler");
    m_signalConnectData = find<decltype(m_signalConnectData)>("g_signal_connect_data");
    m_signalHandlerDisconnect = find<decltype(m_signalHandlerDisconnect)>("g_signal_handler_disconnect");
    m_objectRef = find<decltype(m_objectRef)>("g_object_ref");
    m_objectUnref = find<decltype(m_objectUnref)>("g_object_unref");
    m_resultJsValue = find<decltype(m_resultJsValue)>("webkit_javascript_result_get_js_value");
    m_jsValueIsString = find<decltype(m_jsValueIsString)>("jsc_value_is_string");
    m_jsValueToString = find<decltype(m_jsValueToString)>("jsc_value_to_string");
    m_free = find<decltype(m_free)>("g_free");
}

void WebKitFunctions::evaluateScript(void* webView, const std::string& script) const {
    if (webView == nullptr) {
        return;
    }
    // No callback: a callback would have to outlive the view or be cancelled with it.
    if (m_evaluateJavascript != nullptr) {
        // The length goes along in bytes, and the null world name selects the page's own script
        // world, where its globals are visible.
        m_evaluateJavascript(webView, script.c_str(), static_cast<long>(script.size()), nullptr, nullptr,
                             nullptr, nullptr, nullptr);
    } else if (m_runJavascript != nullptr) {
        // The fallback for a WebKit without the call above; it takes no length, so the script ends
        // at its first zero byte.
        m_runJavascript(webView, script.c_str(), nullptr, nullptr, nullptr);
    }
}

void* WebKitFunctions::sessionState(void* webView) const {
    return webView != nullptr && m_getSessionState != nullptr ? m_getSessionState(webView) : nullptr;
}

void WebKitFunctions::restoreSessionState(void* webView, void* state) const {
    if (webView != nullptr && state != nullptr && m_restoreSessionState != nullptr) {
        m_restoreSessionState(webView, state);
    }
}

void WebKitFunctions::releaseSessionState(void* state) const {
    if (state != nullptr && m_sessionStateUnref != nullptr) {
        m_sessionStateUnref(state);
    }
}

void WebKitFunctions::refuseDrops(void* webView) const {
    if (webView != nullptr && m_dragDestUnset != nullptr) {
        m_dragDestUnset(webView);
    }
}

bool WebKitFunctions::takesDrops(void* webView) const {
    // GTK gives a null target list for a widget that is no drop site, so this turns false after
    // refuseDrops.
    return webView != nullptr && m_dragDestGetTargetList != nullptr &&
           m_dragDestGetTargetList(webView) != nullptr;
}

std::optional<WebKitFunctions::Connection> WebKitFunctions::connectScriptMessages(void* webView,
                                                                                  const std::string& name,
                                                                                  MessageCallback callback,
                                                                                  void* data) const {
    // The disconnect and reference functions are required up front, because the steps below need
    // them to undo a half-made connection and to keep the manager.
    if (webView == nullptr || m_getUserContentManager == nullptr ||
        m_registerScriptMessageHandler == nullptr || m_signalConnectData == nullptr ||
        m_signalHandlerDisconnect == nullptr || m_objectRef == nullptr) {
        return std::nullopt;
    }
    void* manager = m_getUserContentManager(webView);
    if (manager == nullptr) {
        return std::nullopt;
    }
    // The part after "::" is the signal's detail: with the name "dedu", callback hears that
    // handler's messages and not those of others on the same manager.
    const std::string signal = "script-message-received::" + name;
    // Connected before the handler is registered, so no message can arrive while nobody listens.
    const unsigned long id = m_signalConnectData(manager, signal.c_str(),
                                                 reinterpret_cast<void (*)()>(callback), data, nullptr, 0);
    // An id of 0 means the connection failed, and the handler is then not registered at all. If
    // registering fails instead, for example because the name is taken, the connection just made
    // is removed.
    if (id == 0 || !m_registerScriptMessageHandler(manager, name.c_str())) {
        if (id != 0) {
            m_signalHandlerDisconnect(manager, id);
        }
        return std::nullopt;
    }
    // The added reference keeps the manager valid for disconnectScriptMessages even if the view is
    // gone by then.
    return Connection {m_objectRef(manager), id};
}

void WebKitFunctions::disconnectScriptMessages(const Connection& connection) const {
    if (connection.contentManager == nullptr) {
        return;
    }
    // Disconnecting comes first, as dropping the reference may free the manager.
    if (m_signalHandlerDisconnect != nullptr) {
        m_signalHandlerDisconnect(connection.contentManager, connection.id);
    }
    if (m_objectUnref != nullptr) {
        m_objectUnref(connection.contentManager);
    }
}

std::optional<std::string> WebKitFunctions::messageText(void* javascriptResult) const {
    if (javascriptResult == nullptr || m_resultJsValue == nullptr || m_jsValueIsString == nullptr ||
        m_jsValueToString == nullptr || m_free == nullptr) {
        return std::nullopt;
    }
    void* value = m_resultJsValue(javascriptResult);
    // Other values are turned away here because jsc_value_to_string would convert them to text as
    // well.
    if (value == nullptr || !m_jsValueIsString(value)) {
        return std::nullopt;
    }
    char* text = m_jsValueToString(value);
    if (text == nullptr) {
        return std::nullopt;
    }
    // WebKit hands over the text as the caller's to free, so it is copied before g_free.
    std::string result(text);
    m_free(text);
    return result;
}

} // namespace platform::web
