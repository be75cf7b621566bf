// The demo sign-up dialog's pictures and "Skin/UIRegistration.ini": the red key lies exactly
// outside the panel, the settings place the close button and the page on their seats clear of
// the key, and the close button sits over the background with a lighter hover state.
#include "tools/content/DemoRegistrationSkin.h"

#include "core/settings/IniFile.h"

#include "PictureMeasures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using picture_test::brightness;
using picture_test::meanBrightness;

using Rect = DemoRegistrationSkin::Rect;

constexpr std::uint32_t key = 0xFFFF0000;

TEST(DemoRegistrationSkin, BackgroundIsKeyedExactlyOutsideThePanel) {
    const platform::gfx::Image background = DemoRegistrationSkin::background(DEDU_SANS_FONT);
    ASSERT_EQ(background.width(), DemoRegistrationSkin::width);
    ASSERT_EQ(background.height(), DemoRegistrationSkin::height);
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            ASSERT_EQ(background.argb(x, y) == key, !DemoRegistrationSkin::insidePanel(x, y))
                << x << "," << y;
        }
    }
    EXPECT_FALSE(DemoRegistrationSkin::insidePanel(0, 0));
    EXPECT_FALSE(DemoRegistrationSkin::insidePanel(background.width() - 1, background.height() - 1));
    EXPECT_TRUE(DemoRegistrationSkin::insidePanel(background.width() / 2, 3));
}

TEST(DemoRegistrationSkin, SettingsPlaceTheButtonAndThePageOnTheirSeats) {
    const IniFile ini(std::string(DEDU_CONTENT_DIR) + "/Skin/UIRegistration.ini");
    const platform::gfx::Image background = DemoRegistrationSkin::background(DEDU_SANS_FONT);
    struct Part {
        const char* section;
        Rect seat;
    };
    for (const Part& part : {Part {"CloseButton", DemoRegistrationSkin::closeButton},
                             Part {"EmbededWeb", DemoRegistrationSkin::embeddedWeb}}) {
        SCOPED_TRACE(part.section);
        // As the dialog reads them: floating-point numbers cut to integers.
        const auto read = [&](const char* name) {
            return static_cast<int>(ini.readFloat(part.section, name, -1));
        };
        EXPECT_EQ(read("left"), part.seat.left);
        EXPECT_EQ(read("top"), part.seat.top);
        EXPECT_EQ(read("right"), part.seat.right);
        EXPECT_EQ(read("bottom"), part.seat.bottom);
        for (int y = part.seat.top; y < part.seat.bottom; ++y) {
            for (int x = part.seat.left; x < part.seat.right; ++x) {
                ASSERT_NE(background.argb(x, y), key) << x << "," << y;
            }
        }
    }
    const Rect page = DemoRegistrationSkin::embeddedWeb;
    const Rect close = DemoRegistrationSkin::closeButton;
    EXPECT_TRUE(close.bottom <= page.top || close.left >= page.right);
    // The page's seat is light like the local page (its hidden border shows it), in a darker frame.
    for (int y = page.top; y < page.bottom; y += 4) {
        for (int x = page.left; x < page.right; x += 4) {
            ASSERT_GT(brightness(background, x, y), 200) << x << "," << y;
        }
    }
    EXPECT_LT(brightness(background, page.left - 1, (page.top + page.bottom) / 2), 200);
    const Vec3d colour = ini.readVector("Params", "transColor", Vec3d {-1, -1, -1});
    EXPECT_EQ(colour.x, 255);
    EXPECT_EQ(colour.y, 0);
    EXPECT_EQ(colour.z, 0);
}

TEST(DemoRegistrationSkin, TheCloseButtonSitsOverTheBackgroundAndLightsUpOnHover) {
    const platform::gfx::Image background = DemoRegistrationSkin::background(DEDU_SANS_FONT);
    const Rect seat = DemoRegistrationSkin::closeButton;
    const platform::gfx::Image normal = DemoRegistrationSkin::close(false, DEDU_SANS_FONT);
    const platform::gfx::Image lit = DemoRegistrationSkin::close(true, DEDU_SANS_FONT);
    for (const platform::gfx::Image* picture : {&normal, &lit}) {
        ASSERT_EQ(picture->width(), seat.width());
        ASSERT_EQ(picture->height(), seat.height());
        // Outside the ball the corners are the background beneath the seat.
        EXPECT_EQ(picture->argb(0, 0), background.argb(seat.left, seat.top));
        EXPECT_EQ(picture->argb(picture->width() - 1, 0), background.argb(seat.right - 1, seat.top));
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                ASSERT_NE(picture->argb(x, y), key) << x << "," << y;
            }
        }
    }
    EXPECT_GT(meanBrightness(lit), meanBrightness(normal) + 5);
}

} // namespace
