#pragma once
// Text over the arena's 3D scene in a bitmap font: the font images of one folder, the current
// style that callers set field by field before they draw, the sixteen effects and the timed messages.

#include "engine/TextLayout.h"
#include "engine/TextMessageQueue.h"
#include "engine/TextStyle.h"
#include "engine/TextureManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::gfx {
class Device3D;
}
class Profiler;

class TextDisplayer {
public:
    static constexpr const char* fontFileFormat = "text%d.gif";
    // The effect of the profiler's table.
    static constexpr int profilerEffect = 2;

    // The font image "text1.gif" of folder is loaded (not yet made into a texture: that happens at
    // the first draw on a device) and becomes the current font.
    TextDisplayer(const std::string& folder, int cellSize);
    TextDisplayer(const TextDisplayer&) = delete;
    TextDisplayer& operator=(const TextDisplayer&) = delete;

    // "text%d.gif" with the number.
    static std::string fontFileName(int number);

    // Looks the font's image up among the loaded ones; none when it was never added.
    void setFont(int number, bool fixedWidth);
    // Lets the font textures go; the current style and every queued message forget them.
    void freeTextures();
    TextureManager* textures() const { return _textures.get(); }

    TextLayout::GlyphInfo glyphInfo(std::string_view text, std::size_t index) const;
    float textWidth(std::string_view text, int first = 0, int last = TextLayout::wholeText) const;

    // Draws the text with the current style, its top left corner at (x, y) in pixels. The font
    // textures are made on the device the first time it is seen (again on a re-created device).
    void drawText(platform::gfx::Device3D& device, std::string_view text, float x, float y);
    // One pass in a colour mode, with the device's texture and blend states as they are.
    void drawString(platform::gfx::Device3D& device, std::string_view text, float x, float y, int colourMode);

    // The id of the message queued with the current style at the clock's time, or
    // TextMessageQueue::full.
    int addMessage(std::string_view text, float left, float top, float right, double hold, double fadeIn,
                   double fadeOut);
    void removeMessage(std::string_view text, bool immediately);
    void purgeMessages();
    // Every live message with its own style, faded and turned for the clock's time; the current
    // style is the same afterwards.
    void drawMessages(platform::gfx::Device3D& device);
    // The text in lines no wider than right - left, each aligned on the anchor the style's
    // alignment gives, lineSpacing × size apart.
    void drawWrapped(platform::gfx::Device3D& device, std::string_view text, float left, float top,
                     float right);

    // The profiler's table: each line in its colour and size, with the profiler's effect.
    void drawProfiler(platform::gfx::Device3D& device, const Profiler& profiler);

    const TextMessageQueue& messages() const { return _messages; }

private:
    std::unique_ptr<TextureManager> _textures;

public:
    // The current style: callers set its fields directly before they draw or queue text.
    TextStyle _style;

private:
    TextMessageQueue _messages;
    // The device the font textures were last made on (its serial; 0 for none yet).
    std::uint64_t m_restoredOn {0};
};

// The text displayer of the running arena game; null while no game runs. Not owned.
extern TextDisplayer* theTextDisplayer;
