#pragma once
// The one message-box function of the program. The hub installs a handler that shows a real
// dialog; tests install one that answers; without either the box is written to stderr and
// answered with its default button.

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

} // namespace platform
