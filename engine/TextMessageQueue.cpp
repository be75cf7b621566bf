/*
 * Keeps the live messages packed in slots 0 to _messageCount - 1, so adding writes at the count
 * and removing moves the last one into the gap. Slots are therefore no lasting handle for a
 * message; its id is. The loops that remove step forward only when the current slot was kept.
 */
#include "engine/TextMessageQueue.h"

int TextMessageQueue::add(const TextStyle& style, std::string_view text, float left, float top, float right,
                          double hold, double fadeIn, double fadeOut, double now) {
    if (_messageCount == capacity) {
        return full;
    }
    TextMessage& message = (*_messages)[static_cast<std::size_t>(_messageCount)];
    message.style = style;
    message.setText(text);
    message.left = left;
    message.top = top;
    message.right = right;
    message.wrap = true;
    message.startTime = now;
    message.fadeInEnd = now + fadeIn;
    // Each phase starts where the previous one ends: now 100 with fadeIn 1, hold 5 and fadeOut 2
    // gives 101, 106 and 108.
    message.holdEnd = message.fadeInEnd + hold;
    message.fadeOutEnd = message.holdEnd + fadeOut;
    message.id = ++_lastMessageId;
    ++_messageCount;
    return message.id;
}

void TextMessageQueue::removeAt(int slot) {
    // Lowered first, so the count is the index of the last live slot.
    --_messageCount;
    if (slot != _messageCount) {
        (*_messages)[static_cast<std::size_t>(slot)] = (*_messages)[static_cast<std::size_t>(_messageCount)];
    }
}

void TextMessageQueue::remove(std::string_view text, bool immediately, double now) {
    // Cut as setText and textView cut the stored text, or an overlong text would never match.
    text = text.substr(0, std::min(text.find('\0'), TextMessage::maxTextLength));
    for (int slot = 0; slot < _messageCount;) {
        TextMessage& message = (*_messages)[static_cast<std::size_t>(slot)];
        if (message.textView() != text) {
            ++slot;
            continue;
        }
        if (immediately) {
            removeAt(slot); // the moved message is examined next
            continue;
        }
        if (now < message.holdEnd) {
            // Shifts the end times so that the hold ends now and the fade-out keeps its length:
            // holdEnd 106 and fadeOutEnd 108 at now 103 become 103 and 105.
            const double d = message.holdEnd - now;
            message.fadeInEnd -= d;
            message.holdEnd -= d;
            message.fadeOutEnd -= d;
        }
        ++slot;
    }
}

void TextMessageQueue::purge(double now) {
    for (int slot = 0; slot < _messageCount;) {
        if (now > (*_messages)[static_cast<std::size_t>(slot)].fadeOutEnd) {
            removeAt(slot);
        } else {
            ++slot;
        }
    }
}

void TextMessageQueue::clearFontTextures() {
    for (int slot = 0; slot < _messageCount; ++slot) {
        (*_messages)[static_cast<std::size_t>(slot)].style.fontTexture = nullptr;
    }
}
