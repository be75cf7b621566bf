// The demo download dialog's pictures and "Skin/UIDownload.ini": the red key lies exactly outside
// the panel, every rectangle of the settings file lies on the seat painted for it, clear of the
// key and of the other parts, and the buttons sit over the background with a lighter hover state.
#include "tools/content/DemoDownloadSkin.h"

#include "core/settings/IniFile.h"

#include "PictureMeasures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using picture_test::brightness;
using picture_test::meanBrightness;

using Rect = DemoDownloadSkin::Rect;

constexpr std::uint32_t key = 0xFFFF0000;

Rect readRect(const IniFile& ini, const std::string& section) {
    // As the dialog reads them: floating-point numbers cut to integers.
    auto read = [&](const char* name) { return static_cast<int>(ini.readFloat(section, name, -1)); };
    return Rect {read("left"), read("top"), read("right"), read("bottom")};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct Part {
    const char* section;
    Rect seat;
};

constexpr Part parts[] = {{"CancelButton", DemoDownloadSkin::cancelButton},
                          {"MinimizeButton", DemoDownloadSkin::minimizeButton},
                          {"EmbededWeb", DemoDownloadSkin::embeddedWeb},
                          {"ProgressCtrl", DemoDownloadSkin::progressCtrl}};

TEST(DemoDownloadSkin, BackgroundIsARoundedPanelKeyedOnPureRed) {
    const platform::gfx::Image background = DemoDownloadSkin::background(DEDU_SANS_FONT);
    ASSERT_EQ(background.width(), DemoDownloadSkin::width);
    ASSERT_EQ(background.height(), DemoDownloadSkin::height);
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            ASSERT_EQ(background.argb(x, y) == key, !DemoDownloadSkin::insidePanel(x, y)) << x << "," << y;
        }
    }
    const int w = background.width();
    const int h = background.height();
    for (const auto& [x, y] : {std::pair {0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {6, 6}}) {
        EXPECT_FALSE(DemoDownloadSkin::insidePanel(x, y)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair {w / 2, 3}, {w / 2, h - 4}, {3, h / 2}, {w - 4, h / 2}}) {
        EXPECT_TRUE(DemoDownloadSkin::insidePanel(x, y)) << x << "," << y;
    }
}

TEST(DemoDownloadSkin, SettingsPlaceEveryPartOnItsSeat) {
    const IniFile ini(std::string(DEDU_CONTENT_DIR) + "/Skin/UIDownload.ini");
    const platform::gfx::Image background = DemoDownloadSkin::background(DEDU_SANS_FONT);
    for (const Part& part : parts) {
        SCOPED_TRACE(part.section);
        const Rect rect = readRect(ini, part.section);
        EXPECT_EQ(rect.left, part.seat.left);
        EXPECT_EQ(rect.top, part.seat.top);
        EXPECT_EQ(rect.right, part.seat.right);
        EXPECT_EQ(rect.bottom, part.seat.bottom);
        ASSERT_GT(rect.width(), 4);
        ASSERT_GT(rect.height(), 4);
        ASSERT_GE(rect.left, 0);
        ASSERT_GE(rect.top, 0);
        ASSERT_LE(rect.right, background.width());
        ASSERT_LE(rect.bottom, background.height());
        // No hole in any part: the key would show the desktop through it.
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                ASSERT_TRUE(DemoDownloadSkin::insidePanel(x, y)) << x << "," << y;
                ASSERT_NE(background.argb(x, y), key) << x << "," << y;
            }
        }
        for (const Part& other : parts) {
            if (&other != &part) {
                EXPECT_FALSE(overlap(part.seat, other.seat)) << other.section;
            }
        }
    }
    const Vec3d unset {-1, -1, -1};
    const Vec3d colour = ini.readVector("Params", "transColor", unset);
    EXPECT_EQ(colour.x, 255);
    EXPECT_EQ(colour.y, 0);
    EXPECT_EQ(colour.z, 0);

    // The page's seat is light like the page (its hidden two-pixel border shows it), framed by
    // darker pixels; the bar's seat is the dark groove, which its hidden border shows too.
    const Rect page = DemoDownloadSkin::embeddedWeb;
    for (int y = page.top; y < page.bottom; y += 4) {
        for (int x = page.left; x < page.right; x += 4) {
            ASSERT_GT(brightness(background, x, y), 200) << x << "," << y;
        }
    }
    EXPECT_LT(brightness(background, page.left - 1, (page.top + page.bottom) / 2), 200);
    EXPECT_LT(brightness(background, (page.left + page.right) / 2, page.bottom), 200);
    const Rect bar = DemoDownloadSkin::progressCtrl;
    for (int x = bar.left + 2; x < bar.right - 2; x += 3) {
        for (const int y : {bar.top, bar.top + 1, bar.bottom - 2, bar.bottom - 1}) {
            ASSERT_LT(brightness(background, x, y), 60) << x << "," << y;
        }
    }
}

TEST(DemoDownloadSkin, ButtonsSitOverTheBackgroundAndLightUpOnHover) {
    const platform::gfx::Image background = DemoDownloadSkin::background(DEDU_SANS_FONT);
    struct Button {
        Rect seat;
        platform::gfx::Image (*draw)(bool, const std::string&);
    };
    for (const Button& button : {Button {DemoDownloadSkin::cancelButton, DemoDownloadSkin::cancel},
                                 Button {DemoDownloadSkin::minimizeButton, DemoDownloadSkin::minimize}}) {
        SCOPED_TRACE(button.seat.left);
        const platform::gfx::Image normal = button.draw(false, DEDU_SANS_FONT);
        const platform::gfx::Image lit = button.draw(true, DEDU_SANS_FONT);
        for (const platform::gfx::Image* picture : {&normal, &lit}) {
            ASSERT_EQ(picture->width(), button.seat.width());
            ASSERT_EQ(picture->height(), button.seat.height());
            // The rounded corners are the background beneath the seat.
            EXPECT_EQ(picture->argb(0, 0), background.argb(button.seat.left, button.seat.top));
            EXPECT_EQ(picture->argb(picture->width() - 1, picture->height() - 1),
                      background.argb(button.seat.right - 1, button.seat.bottom - 1));
            for (int y = 0; y < picture->height(); ++y) {
                for (int x = 0; x < picture->width(); ++x) {
                    ASSERT_NE(picture->argb(x, y), key) << x << "," << y;
                }
            }
        }
        EXPECT_GT(meanBrightness(lit), meanBrightness(normal) + 5);
    }
}

} // namespace
