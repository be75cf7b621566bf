/*
 * Stores a message's text and turns the clock into its look. fade derives a strength from the
 * message's times, and animate applies that strength to a copy of the style. animate needs the
 * same now that its t came from, because it decides again whether the message is coming or going.
 */
#include "engine/TextMessage.h"

#include <algorithm>
#include <cstring>

void TextMessage::setText(std::string_view value) {
    const std::size_t length = std::min(value.size(), maxTextLength);
    // textView stops at the first zero byte, so a zero inside value also ends the text.
    std::memcpy(text.data(), value.data(), length);
    text[length] = '\0';
}

double TextMessage::fade(double now) const {
    double t = 1.0;
    if (now < fadeInEnd) {
        const double length = fadeInEnd - startTime;
        // With startTime 10 and fadeInEnd 12, now 10.5 gives 0.25.
        t = length > 0 ? (now - startTime) / length : 1.0;
    } else if (now > holdEnd) {
        const double length = fadeOutEnd - holdEnd;
        t = length > 0 ? 1.0 - (now - holdEnd) / length : 0.0;
    }
    return std::clamp(t, 0.0, 1.0);
}

float TextMessage::animate(TextStyle& current, double t, double now) const {
    if (t == 1.0) {
        return 0.0f;
    }
    const int flags = current.flags;
    float move = 0.0f;
    if (flags & flagFadeAlpha) {
        // Squared, so alpha 255 at t 0.5 becomes 63.
        current.alpha = static_cast<int>(current.alpha * t * t);
    }
    if (flags & (flagShrinkToTop | flagShrinkToBottom | flagShrinkToMiddle)) {
        current.scale = static_cast<float>(current.scale * t);
        if (flags & flagShrinkToMiddle) {
            // Size 32 at scale 0.5 moves by 8 here and by 16 for the bottom.
            move = (1.0f - current.scale) * current.size / 2.0f;
        } else if (flags & flagShrinkToBottom) {
            move = (1.0f - current.scale) * current.size;
        }
    }
    const bool fadingIn = now < fadeInEnd;
    const float turned = quarterTurn * static_cast<float>(t);
    // The two flags swap roles after the fade-in, so the turn continues in one direction: from
    // below runs from -90 to 0 degrees, then from 0 to +90.
    if ((fadingIn && (flags & flagTurnFromBelow)) || (!fadingIn && (flags & flagTurnFromAbove))) {
        current.angle = current.angle - quarterTurn + turned;
        current.rotateAboutStart = false;
    } else if ((fadingIn && (flags & flagTurnFromAbove)) || (!fadingIn && (flags & flagTurnFromBelow))) {
        current.angle = current.angle + quarterTurn - turned;
        current.rotateAboutStart = false;
    }
    return move;
}
