#include "tools/content/SplashFriends.h"

#include "tools/content/CreatureModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Squidge, Bumble, Puddle, Tulip and Zap as the designs file draws them, warm and cool colours
// taking turns. Round ones only: the portrait cuts off the ears of the tall ones.
CreatureDesign friendDesign(int index) {
    struct Look {
        const char* shape;
        double width;
        double height;
        Rgb body;
        Rgb belly;
        Rgb accent;
        const char* ears;
        const char* extra;
    };
    static const Look looks[SplashFriends::count] = {
        {"blob", 1.0, 1.1, 0xAA78DC, 0xE6D2FA, 0x7850BE, "none", "crest"},
        {"blob", 1.0, 0.95, 0xFAC832, 0xFFF0BE, 0x5A3C28, "none", "antennae"},
        {"blob", 1.15, 0.85, 0x5ABEE6, 0xD7F5FF, 0x2878BE, "round", "none"},
        {"blob", 0.95, 1.05, 0xFA96C8, 0xFFE1F0, 0xC85096, "leaf", "crest"},
        {"blob", 0.9, 1.1, 0x50D2C8, 0xD2FAF5, 0xFFEB3C, "cone", "antennae"},
    };
    const Look& look = looks[std::clamp(index, 0, SplashFriends::count - 1)];
    CreatureDesign d;
    d.shape = look.shape;
    d.width = look.width;
    d.height = look.height;
    d.body = look.body;
    d.belly = look.belly;
    d.accent = look.accent;
    d.ears = look.ears;
    d.extra = look.extra;
    return d;
}

} // namespace

platform::gfx::Image SplashFriends::sticker(int index, int size) {
    // The portrait is drawn with smooth edges on black and on white; where the two differ the
    // background shows through, which gives each pixel's coverage and its own colour.
    const CreatureDesign d = friendDesign(index);
    const Canvas onBlack = creaturePortrait(d, size, 0x000000, false);
    const Canvas onWhite = creaturePortrait(d, size, 0xFFFFFF, false);
    platform::gfx::Image sticker(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb b = onBlack.at(x, y);
            const Rgb w = onWhite.at(x, y);
            const int seen =
                ((redOf(w) - redOf(b)) + (greenOf(w) - greenOf(b)) + (blueOf(w) - blueOf(b))) / 3;
            const int alpha = std::clamp(255 - seen, 0, 255);
            const auto channel = [alpha](int v) {
                return alpha == 0 ? 0 : std::clamp(static_cast<int>(std::lround(v * 255.0 / alpha)), 0, 255);
            };
            sticker.setArgb(x, y,
                            static_cast<std::uint32_t>(alpha) << 24 |
                                static_cast<std::uint32_t>(channel(redOf(b))) << 16 |
                                static_cast<std::uint32_t>(channel(greenOf(b))) << 8 |
                                static_cast<std::uint32_t>(channel(blueOf(b))));
        }
    }
    return sticker;
}
