#pragma once
// One timed message of the text displayer: a text with the style it was queued with, its place on
// the screen and the times at which it has faded in, held and faded out.

#include "engine/TextStyle.h"

#include <array>
#include <cstdint>
#include <string_view>

struct TextMessage {
    static constexpr std::size_t textCapacity = 8192;
    static constexpr std::size_t maxTextLength = textCapacity - 1;

    // Animation bits of TextStyle::flags.
    static constexpr int flagFadeAlpha = 1;
    static constexpr int flagShrinkToTop = 16;
    static constexpr int flagShrinkToBottom = 32;
    static constexpr int flagShrinkToMiddle = 64;
    static constexpr int flagTurnFromBelow = 256;
    static constexpr int flagTurnFromAbove = 512;
    static constexpr float quarterTurn = 90.0f;

    TextStyle style;
    std::array<char, textCapacity> text {};
    float left {0};
    float top {0};
    float right {0};
    bool wrap {false};
    double startTime {0};
    double fadeInEnd {0};
    double holdEnd {0};
    double fadeOutEnd {0};
    std::int32_t id {0};

    // Copies at most maxTextLength characters.
    void setText(std::string_view value);
    std::string_view textView() const { return {text.data()}; }

    // The strength at time now: rising from 0 to 1 while fading in, 1 while holding, falling to 0
    // while fading out; kept within 0 and 1 (a phase of no length is passed at once).
    double fade(double now) const;
    // Changes a copy of the message's style as its flags say for strength t (nothing when t is 1)
    // and gives the vertical move of the text.
    float animate(TextStyle& current, double t, double now) const;
};
