/*
 * Keeps a current style, a set of font textures and a queue of timed messages, and feeds them to
 * TextDrawer and TextLayout. Drawing reads the current style, so messages and profiler lines are
 * shown by writing their values into it and then calling drawText. That call also makes the font
 * textures on a device whose serial it has not recorded. The style points at a texture the manager
 * owns, so the pointer must be cleared whenever the manager goes.
 */
#include "engine/TextDisplayer.h"

#include "engine/TextDrawer.h"
#include "engine/TextureHolder.h"

#include "core/runtime/Clock.h"
#include "core/runtime/Profiler.h"
#include "platform/gfx/Device3D.h"

#include <cstdio>

TextDisplayer* theTextDisplayer = nullptr;

namespace {

constexpr int alignCentre = 1;
constexpr int alignRight = 2;

} // namespace

TextDisplayer::TextDisplayer(const std::string& folder, int cellSize)
    : _textures(std::make_unique<TextureManager>(folder)) {
    // The image has to be added before findTexture below can return it for the style.
    _textures->addTexture(fontFileName(1));
    _style.cellSize = cellSize;
    _style.cellSizeFloat = static_cast<float>(cellSize);
    _style.fontNumber = 1;
    _style.fixedWidth = false;
    _style.fontTexture = _textures->findTexture(fontFileName(1)).get();
}

std::string TextDisplayer::fontFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, fontFileFormat, number);
    return name;
}

void TextDisplayer::setFont(int number, bool fixedWidth) {
    _style.fontNumber = number;
    _style.fixedWidth = fixedWidth;
    // The style gets a plain pointer and does not keep the texture alive. The cell size is left
    // alone, so the new font is read with the cells given to the constructor.
    _style.fontTexture = _textures ? _textures->findTexture(fontFileName(number)).get() : nullptr;
}

void TextDisplayer::freeTextures() {
    // The holders go with the manager: nothing may point at them afterwards.
    _style.fontTexture = nullptr;
    // Queued messages carry their own copy of the style, including its font pointer, so clearing
    // the current style is not enough.
    _messages.clearFontTextures();
    _textures.reset();
    m_restoredOn = 0;
}

TextLayout::GlyphInfo TextDisplayer::glyphInfo(std::string_view text, std::size_t index) const {
    return TextLayout::glyphInfo(_style, text, index);
}

float TextDisplayer::textWidth(std::string_view text, int first, int last) const {
    return TextLayout::textWidth(_style, text, first, last);
}

void TextDisplayer::drawText(platform::gfx::Device3D& device, std::string_view text, float x, float y) {
    if (_style.size <= 0.0f || _style.scale <= 0.0f) {
        return;
    }
    // A device made after the one the textures were made on has none of them yet.
    if (m_restoredOn != device.serial()) {
        if (_textures) {
            _textures->restoreAll(&device);
        }
        // Recorded even without a manager, so the restore is attempted once per device rather than
        // at each draw.
        m_restoredOn = device.serial();
    }
    if (_style.fontTexture == nullptr) {
        return;
    }
    TextDrawer::drawText(device, _style.fontTexture->surface(), _style, text, x, y);
}

void TextDisplayer::drawString(platform::gfx::Device3D& device, std::string_view text, float x, float y,
                               int colourMode) {
    // Goes past the restore and the font check of drawText, so the caller must have bound a font
    // texture already.
    TextDrawer::drawString(device, _style, text, x, y, colourMode);
}

int TextDisplayer::addMessage(std::string_view text, float left, float top, float right, double hold,
                              double fadeIn, double fadeOut) {
    return _messages.add(_style, text, left, top, right, hold, fadeIn, fadeOut, theClock().time());
}

void TextDisplayer::removeMessage(std::string_view text, bool immediately) {
    _messages.remove(text, immediately, theClock().time());
}

void TextDisplayer::purgeMessages() {
    _messages.purge(theClock().time());
}

void TextDisplayer::drawMessages(platform::gfx::Device3D& device) {
    const double now = theClock().time();
    for (int slot = 0; slot < _messages.count(); ++slot) {
        const TextMessage& message = _messages.at(slot);
        // drawText and drawWrapped read _style, so the message's style is swapped in for the draw.
        // animate works on that copy and returns a vertical shift, which is added to the message's
        // top.
        const TextStyle saved = _style;
        _style = message.style;
        const float move = message.animate(_style, message.fade(now), now);
        if (message.wrap) {
            drawWrapped(device, message.textView(), message.left, message.top + move, message.right);
        } else {
            drawText(device, message.textView(), message.left, message.top + move);
        }
        _style = saved;
    }
}

void TextDisplayer::drawWrapped(platform::gfx::Device3D& device, std::string_view text, float left, float top,
                                float right) {
    // With left 100 and right 300, centred lines are anchored at 200 and right-aligned ones at
    // 300; drawString then shifts each line from there by its own width.
    float anchor = left;
    if (_style.align == alignCentre) {
        anchor = (left + right) / 2.0f;
    } else if (_style.align == alignRight) {
        anchor = right;
    }
    float y = top;
    TextLayout::wrap(_style, text, right - left, [&](std::string_view line) {
        drawText(device, line, anchor, y);
        y += _style.lineSpacing * _style.size;
    });
}

void TextDisplayer::drawProfiler(platform::gfx::Device3D& device, const Profiler& profiler) {
    // Writes into the current style and leaves the last line's colour, size and effect there,
    // unlike drawMessages.
    profiler.draw([&](const Profiler::Line& line) {
        _style.red = line.red;
        _style.green = line.green;
        _style.blue = line.blue;
        _style.size = line.size;
        _style.effect = profilerEffect;
        drawText(device, line.text, line.x, line.y);
    });
}
