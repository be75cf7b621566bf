/*
 * Passes each request to one process-wide handler, or writes it to stderr and picks a default
 * answer when the handler is empty. The handler is shared by all threads behind a mutex, while the
 * stop flag is a thread-local pointer that scoped objects set and restore. This code only reports
 * the flag through raised; giving up on a box is left to the handler.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageBoxHandler& currentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

thread_local const std::atomic<bool>* t_stop = nullptr;

} // namespace

MessageBoxResult defaultAnswer(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::Ok:
    case MessageBoxButtons::OkCancel:
        return MessageBoxResult::Ok;
    case MessageBoxButtons::AbortRetryIgnore:
        return MessageBoxResult::Ignore;
    case MessageBoxButtons::YesNoCancel:
    case MessageBoxButtons::YesNo:
        return MessageBoxResult::Yes;
    case MessageBoxButtons::RetryCancel:
        return MessageBoxResult::Cancel;
    }
    return MessageBoxResult::Ok;
}

MessageBoxResult messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons,
                            MessageBoxIcon icon) {
    return messageBox(MessageBoxRequest {text, caption, buttons, icon});
}

MessageBoxResult messageBox(const MessageBoxRequest& request) {
    // The handler runs from a copy, outside the lock: it may take long or call back into these
    // functions, which would deadlock on a mutex still held.
    MessageBoxHandler handler;
    {
        const std::lock_guard lock(handlerMutex());
        handler = currentHandler();
    }
    if (handler) {
        return handler(request);
    }
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return defaultAnswer(request.buttons);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    const std::lock_guard lock(handlerMutex());
    return std::exchange(currentHandler(), std::move(handler));
}

// Scopes nest through m_previous, so they must end in reverse order on the thread that made them,
// and stop must outlive them.
MessageBoxStop::MessageBoxStop(const std::atomic<bool>& stop) : m_previous(std::exchange(t_stop, &stop)) {}

MessageBoxStop::~MessageBoxStop() {
    t_stop = m_previous;
}

bool MessageBoxStop::raised() {
    return t_stop != nullptr && t_stop->load();
}

} // namespace platform
