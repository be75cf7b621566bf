#pragma once
// The 64 timed message slots of the text displayer: queuing, withdrawing and purging by the clock.
// A removed slot is filled by the last live one, so the order changes once messages have gone.

#include "engine/TextMessage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class TextMessageQueue {
public:
    static constexpr int capacity = 64;
    static constexpr int full = -1;

    // The id of the new message (counting from 1), or full when every slot is taken.
    int add(const TextStyle& style, std::string_view text, float left, float top, float right, double hold,
            double fadeIn, double fadeOut, double now);
    // Every live message with this text: removed at once, or made to fade out from now.
    void remove(std::string_view text, bool immediately, double now);
    // Removes every message whose fade-out ended strictly before now.
    void purge(double now);
    // Forgets the font texture of every queued style (before the font textures are deleted).
    void clearFontTextures();

    int count() const { return _messageCount; }
    int lastId() const { return _lastMessageId; }
    const TextMessage& at(int slot) const { return (*_messages)[static_cast<std::size_t>(slot)]; }

private:
    void removeAt(int slot);

    // On the heap: the slots hold half a megabyte of text.
    std::unique_ptr<std::array<TextMessage, capacity>> _messages {
        std::make_unique<std::array<TextMessage, capacity>>()};
    int _messageCount {0};
    int _lastMessageId {0};
};
