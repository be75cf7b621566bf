// The text displayer without a device: its font images, its style after construction, font
// changes, freeing the fonts under queued messages and the clock behind its messages.

#include "engine/TextDisplayer.h"

#include "engine/TextureHolder.h"

#include "core/runtime/Clock.h"

#include "ErrorLogTail.h"
#include "PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A font folder with a small "text1.gif" (the displayer does not check the image's size).
class TextDisplayerTest : public ::testing::Test {
protected:
    // Runs before each test body, so the image is already on disk when the test constructs its
    // displayer, which loads font 1 in its constructor.
    void SetUp() override {
        fixtures::GifImage image;
        image.width = 2;
        image.height = 2;
        image.palette = {0x000000, 0xFFFFFF};
        image.indices = {0, 1, 1, 0};
        const fixtures::Bytes gif = fixtures::gifFile(image);
        testsupport::writeFile(dir.path() / "text1.gif", std::string(gif.begin(), gif.end()));
    }
    // theClock() is shared by the whole process, so a time set in one test would carry over into
    // the next without this reset.
    void TearDown() override { theClock().reset(0); }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(TextDisplayerTest, ConstructionLoadsFontOneWithTheDefaultStyle) {
    const TextDisplayer text(dir.path().string(), 32);
    ASSERT_NE(text.textures(), nullptr);
    EXPECT_EQ(text.textures()->textureCount(), 1u);
    const TextStyle& s = text._style;
    ASSERT_NE(s.fontTexture, nullptr);
    // The file was written as "text1.gif", so this lookup also shows that names match whatever
    // their case. The style holds a plain pointer to the holder that the texture manager owns.
    EXPECT_EQ(s.fontTexture, text.textures()->findTexture("TEXT1.GIF").get());
    EXPECT_EQ(s.fontTexture->surface(), nullptr); // made at the first draw, on the device
    EXPECT_EQ(s.effect, 0);
    EXPECT_EQ(s.align, 0);
    EXPECT_EQ(s.flags, 65);
    EXPECT_EQ(s.fontNumber, 1);
    EXPECT_EQ((std::array {s.red, s.green, s.blue, s.alpha}), (std::array {255, 255, 255, 255}));
    EXPECT_TRUE(s.rotateAboutStart);
    EXPECT_FALSE(s.fixedWidth);
    EXPECT_EQ(s.cellSize, 32);
    EXPECT_EQ(s.cellSizeFloat, 32.0f);
    EXPECT_EQ(s.size, 32.0f);
    EXPECT_EQ(s.scale, 1.0f);
    EXPECT_EQ(s.lineSpacing, 1.125f);
    EXPECT_EQ(s.angle, 0.0f);
    EXPECT_EQ(text.messages().count(), 0);
    EXPECT_EQ(text.messages().lastId(), 0);
}

TEST_F(TextDisplayerTest, AMissingFontImageIsLoggedAndLeavesNoFont) {
    const TextDisplayer text((dir.path() / "nowhere").string(), 32);
    // A failed load does not stop construction: the texture manager exists but is empty, and the
    // style's font pointer is null.
    EXPECT_EQ(text._style.fontTexture, nullptr);
    EXPECT_EQ(text.textures()->textureCount(), 0u);
    EXPECT_NE(fixtures::lastErrorLogText().find("In addTexture couldnt find the file to load: "),
              std::string::npos);
}

TEST_F(TextDisplayerTest, SetFontFindsOnlyLoadedImages) {
    TextDisplayer text(dir.path().string(), 32);
    TextureHolder* const font1 = text._style.fontTexture;
    // The folder has no image for font 2. The number is stored all the same and the texture
    // becomes null; the previous font does not stay in use.
    text.setFont(2, false);
    EXPECT_EQ(text._style.fontNumber, 2);
    EXPECT_EQ(text._style.fontTexture, nullptr);
    text.setFont(1, true);
    EXPECT_EQ(text._style.fontTexture, font1);
    EXPECT_TRUE(text._style.fixedWidth);
    // Fixed width: every character, printable or not, advances size × (1 − 4 / 32).
    EXPECT_FLOAT_EQ(text.textWidth("A \x95"), 3 * 28.0f);
    text.setFont(1, false);
    // Proportional again: "A" has 8 blank texels in its 32-texel cell, so it advances 32 − 8 = 24.
    EXPECT_FLOAT_EQ(text.textWidth("A"), 24.0f);
    // The range 0 to 0 measures the "T" alone, yet the "A" after it still counts: it raises the
    // blank of "T" to 12, which gives 20.
    EXPECT_FLOAT_EQ(text.textWidth("TA", 0, 0), 32.0f - 12.0f);
    EXPECT_EQ(text.glyphInfo("TA", 0).blank, 12.0f);
}

TEST_F(TextDisplayerTest, FreedFontsLeaveNoPointerInTheStyleOrTheQueue) {
    TextDisplayer text(dir.path().string(), 32);
    ASSERT_GT(text.addMessage("queued", 0, 0, 800, 1, 1, 1), 0);
    ASSERT_NE(text.messages().at(0).style.fontTexture, nullptr);

    // The queued message carries its own copy of the style, so the font pointer has to be cleared
    // there as well as in the current style. Otherwise the next draw would follow a pointer to a
    // freed holder.
    text.freeTextures();
    EXPECT_EQ(text.textures(), nullptr);
    EXPECT_EQ(text._style.fontTexture, nullptr);
    EXPECT_EQ(text.messages().at(0).style.fontTexture, nullptr);
    // With no fonts left, a font change finds none.
    text.setFont(1, false);
    EXPECT_EQ(text._style.fontTexture, nullptr);
}

TEST_F(TextDisplayerTest, MessagesRunOnTheClock) {
    TextDisplayer text(dir.path().string(), 32);
    theClock().reset(10.0);
    // Set before the message is added, because the queue copies the style at that moment.
    text._style.effect = 10;
    EXPECT_EQ(text.addMessage("title", 0, 100, 800, 2, 1, 1), 1);
    const TextMessage& message = text.messages().at(0);
    EXPECT_EQ(message.style.effect, 10);
    EXPECT_TRUE(message.wrap);
    EXPECT_EQ(message.startTime, 10.0);
    // Hold 2, fade-in 1 and fade-out 1 after the start at 10 give 10 + 1 + 2 + 1 = 14.
    EXPECT_EQ(message.fadeOutEnd, 14.0);

    theClock().setTime(11.5); // holding: the fade-out starts now
    text.removeMessage("title", false);
    // The fade-out keeps its length of 1 and now starts at 11.5, so the end moves from 14 to 12.5.
    EXPECT_EQ(text.messages().at(0).fadeOutEnd, 12.5);
    // A message is still kept at its exact end and goes at the first purge after it, here at 12.6.
    theClock().setTime(12.5);
    text.purgeMessages();
    EXPECT_EQ(text.messages().count(), 1);
    theClock().setTime(12.6);
    text.purgeMessages();
    EXPECT_EQ(text.messages().count(), 0);

    // The id goes on to 2 although the queue is empty again.
    EXPECT_EQ(text.addMessage("again", 0, 0, 800, 0, 0, 0), 2);
    text.removeMessage("again", true);
    EXPECT_EQ(text.messages().count(), 0);
}
