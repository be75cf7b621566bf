#pragma once
// The one message-box function of the program. The hub installs a handler that shows a real
// dialog; tests install one that answers; without either the box is written to stderr and
// answered with its default button.

#include <atomic>
#include <functional>
#include <string>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };
enum class MessageBoxResult { Ok, Cancel, Abort, Retry, Ignore, Yes, No };
// plain: the desktop's own box; skinned: the hub's picture box with one accept button.
enum class MessageBoxLook { plain, skinned };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons {MessageBoxButtons::Ok};
    MessageBoxIcon icon {MessageBoxIcon::None};
    MessageBoxLook look {MessageBoxLook::plain};
};

using MessageBoxHandler = std::function<MessageBoxResult(const MessageBoxRequest&)>;

MessageBoxResult messageBox(const std::string& text, const std::string& caption,
                            MessageBoxButtons buttons = MessageBoxButtons::Ok,
                            MessageBoxIcon icon = MessageBoxIcon::None);

MessageBoxResult messageBox(const MessageBoxRequest& request);

// Replaces the handler; returns the previous one. An empty handler restores the default.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The answer given when nobody can be asked: the button that continues without harm.
MessageBoxResult defaultAnswer(MessageBoxButtons buttons);

// A worker thread's stop flag for the boxes it asks: while one is set up on a thread, a handler
// that waits for another thread to show the box gives up with the default answer once the flag
// is raised, so that joining a stopped worker never waits for a user.
class MessageBoxStop {
public:
    explicit MessageBoxStop(const std::atomic<bool>& stop);
    MessageBoxStop(const MessageBoxStop&) = delete;
    MessageBoxStop& operator=(const MessageBoxStop&) = delete;
    ~MessageBoxStop();

    // Whether the calling thread's flag is raised; false on a thread without one.
    static bool raised();

private:
    const std::atomic<bool>* m_previous;
};

} // namespace platform
