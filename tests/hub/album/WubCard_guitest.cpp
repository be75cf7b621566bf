// The character card on a display: its defaults, the picture with its corner colour left out and
// its source clamped, the four text fields, showing and hiding.
#include "hub/album/WubCard.h"
#include "hub/album/WubCardPicture.h"

#include "hub/dialogs/DialogFixture.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using dialogtest::WorkingFolder;
using platform::gfx::Image;
using testsupport::waitUntilPumping;

// The colours are far apart so that one pixel tells what was drawn. As packed values navy is
// 0xFF141450 and green 0xFF00A000, which the picture tests name directly.
const wxColour red(255, 0, 0);
const wxColour navy(20, 20, 80);
const wxColour plain(128, 128, 128);
const wxColour green(0, 160, 0);

// The wide limits accept smoothed text but not its faint edges. Navy passes neither this test nor
// isCyan, and no pixel passes both, since one needs red above 200 and the other below 100.
bool isYellow(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) < 100;
}
bool isCyan(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 100 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
}

// The pixels of a rectangle of the image that pass the test, and how far they reach across.
struct Ink {
    // The start values make the first ink pixel set both ends. When nothing is found, count is 0
    // and left stays greater than right, so look at count before using the ends.
    int count {0};
    int left {1 << 20};
    int right {-1};
};
Ink inkIn(const wxImage& image, const wxRect& area,
          const std::function<bool(const wxImage&, int, int)>& isInk) {
    Ink ink;
    // wxRect's bottom and right are the last pixels inside, hence <= in both loops. The area must
    // lie within the image, because the pixels are read without clipping.
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            if (isInk(image, x, y)) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

// What the card's paint draws, read from memory.
wxImage paintedCard(const WubCard& card) {
    wxBitmap target(card.GetClientSize().GetWidth(), card.GetClientSize().GetHeight(), 24);
    {
        // The DC lives in its own block so that it lets go of the bitmap before the bitmap is
        // converted to an image.
        wxMemoryDC dc(target);
        card.paintCard(dc);
    }
    return target.ConvertToImage();
}

// A 300 × 200 navy card skin with red corners, a 32 × 32 white picture with a green square in
// its middle, and a plain window that the card lies over.
class WubCardTest : public ::testing::Test {
protected:
    // The same position goes into the settings file. The 300 × 200 card then covers x 60 to 359
    // and y 80 to 279, wholly over the 500 × 400 window, so its cut-out corners show a known
    // colour.
    static constexpr int cardX = 60;
    static constexpr int cardY = 80;

    WubCardTest() {
        // Red fills only the four 12 × 12 corners: both the x and the y condition must hold, so
        // the middle of an edge stays navy.
        dialogtest::writeBmp(folder.path() / "Skin/WubCard.bmp", 300, 200, [](int x, int y) {
            return (x < 12 || x >= 288) && (y < 12 || y >= 188) ? red : navy;
        });
        // The green square takes pixels 8 to 23 in each direction. The corner pixel (0, 0) is
        // white, which makes white the colour that is left out.
        dialogtest::writeBmp(folder.path() / "pic.bmp", 32, 32, [](int x, int y) {
            return x >= 8 && x < 24 && y >= 8 && y < 24 ? green : *wxWHITE;
        });
        below = new wxFrame(nullptr, wxID_ANY, "below", wxPoint(0, 0), wxSize(500, 400), wxBORDER_NONE);
        below->SetBackgroundColour(plain);
        dialogtest::showAndWaitForPaint(*below);
    }
    ~WubCardTest() override {
        // The card goes first, then the window beneath it. The folder is a member, so it outlasts
        // this body and the files are still there while the windows close.
        dropCard();
        below->Destroy();
        waitUntilPumping([this] { return !below; });
    }

    static void dropCard() {
        // Asking first avoids creating a card just to destroy it. Destroy only marks a top-level
        // window for deletion, so events are handled until it is really gone and the next instance
        // starts afresh.
        if (WubCard::exists()) {
            WubCard::instance().Destroy();
            waitUntilPumping([] { return !WubCard::exists(); });
        }
    }

    void writeSettings(const std::string& nameAlignment = "center",
                       const std::string& paramAlignment = "center") {
        // Has to be written before the card is created: the tests that change the settings drop
        // the old card first and let a new one read the file. The picture's button is 64 × 128
        // while the picture is 32 × 32, so drawing has to stretch by 2 across and 4 down.
        testsupport::writeFile(
            folder.path() / "Skin/WubCard.ini",
            "[GeneralParams]\nLabelFontWeight=bold\nLabelFontHeight=20\nValueFontHeight=18\n"
            "WubCardBkColor=0, 0, 0\nWubCard=Skin/WubCard.bmp\ntransColor=255, 0, 0\n"
            "WubCardPostionX=" +
                std::to_string(cardX) + "\nWubCardPostionY=" + std::to_string(cardY) +
                "\nWubCardWidth=300\nWubCardHeight=200\n"
                "LabelColor=255, 255, 0\nValueColor=0, 255, 255\n"
                "WubNameAlignment=" +
                nameAlignment + "\nWubParamAlignment=" + paramAlignment +
                "\n[WubImage]\nWubPicWidth=64\nWubPicHeight=128\nWubPicX=16\nWubPicY=40\n"
                "[WubName]\nTextWidth=180\nTextHeight=36\nTextXCoordinate=100\n"
                "TextYCoordinate=14\n"
                "[Shield]\nTextWidth=180\nTextHeight=36\nTextXCoordinate=100\nTextYCoordinate=60\n"
                "[Weapon]\nTextWidth=180\nTextHeight=36\nTextXCoordinate=100\n"
                "TextYCoordinate=104\n"
                "[Time]\nTextWidth=180\nTextHeight=36\nTextXCoordinate=100\n"
                "TextYCoordinate=148\n");
    }

    WubCard& showBumble() {
        WubCard& card = WubCard::instance();
        // The arguments are picture, name, weapon, shield and time, in that order. Swapping the
        // numbers would still compile, as they are all texts.
        card.showCard("pic.bmp", "Bumble", "1.50", "30", "12");
        dialogtest::showAndWaitForPaint(card);
        return card;
    }

    WorkingFolder folder;
    // A weak reference turns null when the window is deleted, which is what the destructor waits
    // for.
    wxWeakRef<wxFrame> below;
};

TEST_F(WubCardTest, WithoutSettingsFileTheCardTakesItsDefaults) {
    // The constructor wrote a skin, and its path is also the default one. It is removed so that
    // the card starts with neither settings nor skin.
    fs::remove(folder.path() / "Skin/WubCard.bmp");
    // Getting the instance gives an object whose look can be read, but its window is not set up
    // yet. isCreated turns true only after showCard.
    WubCard& card = WubCard::instance();
    EXPECT_FALSE(card.isCreated()) << "the window is set up by the first showCard";
    EXPECT_FALSE(card.isVisible());
    const WubCardLook& look = card.look();
    EXPECT_EQ(look.transColor, red);
    EXPECT_EQ(look.background, *wxBLACK);
    EXPECT_EQ(look.labelColor, *wxWHITE);
    EXPECT_EQ(look.valueColor, *wxWHITE);
    EXPECT_EQ(look.skinFile, "Skin/WubCard.bmp");
    EXPECT_EQ(look.nameAlignment, "center");
    EXPECT_EQ(look.paramAlignment, "center");
    EXPECT_EQ(look.actualPictureSize, wxSize(128, 256));
    for (const wxRect& field : {look.nameField, look.shieldField, look.weaponField, look.timeField}) {
        EXPECT_EQ(field, wxRect(100, 100, 100, 100));
    }
    for (const wxFont* font : {&card.labelFont(), &card.valueFont()}) {
        ASSERT_TRUE(font->IsOk());
        // The check expects Liberation Sans where Arial is meant, so it depends on the fonts and
        // the substitution rules of the machine.
        EXPECT_EQ(font->GetFaceName(), "Liberation Sans") << "Arial";
        EXPECT_EQ(font->GetWeight(), wxFONTWEIGHT_NORMAL);
    }

    card.showCard("pic.bmp", "Bumble", "1.50", "30", "12");
    EXPECT_TRUE(card.isCreated());
    EXPECT_TRUE(card.isVisible());
    EXPECT_TRUE(card.IsShown());
    EXPECT_EQ(card.GetRect(), wxRect(100, 50, 100, 100));
    ASSERT_NE(card.pictureButton(), nullptr);
    // By default the button is larger than its 100 × 100 window, so the window shows only a part
    // of it. The defaults are checked one by one and are not matched to each other.
    EXPECT_EQ(card.pictureButton()->GetRect(), wxRect(30, 25, 128, 256));
    EXPECT_EQ(card.pictureButton()->GetId(), 1);
    // A tool window without a taskbar entry, owned by no other window.
    EXPECT_TRUE(card.HasFlag(wxFRAME_TOOL_WINDOW));
    EXPECT_TRUE(card.HasFlag(wxFRAME_NO_TASKBAR));
    EXPECT_EQ(card.GetParent(), nullptr);
    // Because the card is hidden and not closed, it would otherwise keep the program running after
    // the last real window had gone.
    EXPECT_FALSE(card.ShouldPreventAppExit());
}

TEST_F(WubCardTest, UnknownFontWeightMakesNoFont) {
    EXPECT_TRUE(WubCardLook::makeFont("Arial", "bold", 20).IsOk());
    EXPECT_EQ(WubCardLook::makeFont("Arial", "bold", 20).GetWeight(), wxFONTWEIGHT_BOLD);
    // An unknown word gives an invalid font and no fallback to normal weight. The comparison is
    // exact, so "Bold" with a capital fails like "heavy".
    EXPECT_FALSE(WubCardLook::makeFont("Arial", "heavy", 20).IsOk());
    EXPECT_FALSE(WubCardLook::makeFont("Arial", "Bold", 20).IsOk());
}

TEST_F(WubCardTest, FieldsShowTheValuesInTheirColoursAndTheKeyColourIsCutOut) {
    writeSettings();
    WubCard& card = showBumble();
    EXPECT_EQ(card.GetRect(), wxRect(cardX, cardY, 300, 200));
    EXPECT_EQ(card.name(), "Bumble");
    EXPECT_EQ(card.weapon(), "1.50");
    EXPECT_EQ(card.shield(), "30");
    EXPECT_EQ(card.time(), "12");

    // Red corners of the skin are outside the window: the plain window shows through.
    EXPECT_EQ(dialogtest::screenColourOnceItIs(card, {3, 3}, plain), plain);
    EXPECT_EQ(dialogtest::screenColourOnceItIs(card, {296, 196}, plain), plain);
    // At (150, 5) the row is a corner row but the column is not, so the skin is solid there. This
    // shows that the cut follows the colour and not the rows.
    EXPECT_EQ(dialogtest::screenColourOnceItIs(card, {150, 5}, navy), navy);

    // The texts are counted in a paint made in memory, so other windows and the timing of the
    // screen play no part.
    const wxImage screen = paintedCard(card);
    const WubCardLook& look = card.look();
    const Ink name = inkIn(screen, look.nameField, isYellow);
    EXPECT_GT(name.count, 30) << "the name in the label colour";
    // Both colours are searched in each kind of field, so a swap of label and value colour fails
    // and does not merely change a count.
    EXPECT_EQ(inkIn(screen, look.nameField, isCyan).count, 0);
    for (const wxRect& field : {look.shieldField, look.weaponField, look.timeField}) {
        EXPECT_GT(inkIn(screen, field, isCyan).count, 15) << "a value in the value colour";
        EXPECT_EQ(inkIn(screen, field, isYellow).count, 0);
    }
    // "1.50" is wider than "12".
    EXPECT_GT(inkIn(screen, look.weaponField, isCyan).right - inkIn(screen, look.weaponField, isCyan).left,
              inkIn(screen, look.timeField, isCyan).right - inkIn(screen, look.timeField, isCyan).left);
    // No text outside the fields.
    const Ink all = inkIn(screen, wxRect(0, 0, 300, 200), isCyan);
    // The three fields do not overlap (y 60 to 95, 104 to 139 and 148 to 183), so no pixel is
    // counted twice and the sum may be compared with the whole card. Only count is summed; left
    // and right keep their start values.
    const Ink inFields = [&] {
        Ink sum;
        for (const wxRect& field : {look.shieldField, look.weaponField, look.timeField}) {
            sum.count += inkIn(screen, field, isCyan).count;
        }
        return sum;
    }();
    EXPECT_EQ(all.count, inFields.count);
}

TEST_F(WubCardTest, PictureLeavesItsCornerColourOutAndIsClampedToItsBitmap) {
    writeSettings();
    WubCard& card = showBumble();
    WubCardPicture* picture = card.pictureButton();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->picture(), nullptr);
    EXPECT_EQ(picture->GetRect(), wxRect(16, 40, 64, 128));
    // The default 128 × 256 source would reach past the 32 × 32 bitmap: the whole bitmap is drawn.
    EXPECT_EQ(picture->sourceSize(), wxSize(128, 256));
    // Each axis is clamped on its own to the smaller of the wanted size and the bitmap. A width of
    // 20 survives beside a height cut from 256 to 32, and a negative width becomes 0.
    EXPECT_EQ(WubCardPicture::sourceRect({128, 256}, {32, 32}), wxRect(0, 0, 32, 32));
    EXPECT_EQ(WubCardPicture::sourceRect({20, 256}, {32, 32}), wxRect(0, 0, 20, 32));
    EXPECT_EQ(WubCardPicture::sourceRect({-4, 8}, {32, 32}), wxRect(0, 0, 0, 8));

    // The green square (source 8..23) covers x 16..47, y 32..95 of the 64 × 128 button; the white
    // around it lets the skin show.
    const Image shown = picture->rendered();
    EXPECT_EQ(shown.argb(16, 32), 0xFF00A000u);
    EXPECT_EQ(shown.argb(47, 95), 0xFF00A000u);
    EXPECT_EQ(shown.argb(15, 32), 0xFF141450u) << "navy skin under the white corner colour";
    EXPECT_EQ(shown.argb(47, 96), 0xFF141450u);
    // (30, 60) falls on source pixel (15, 15), inside the green square; (62, 126) falls on (31,
    // 31), which is white and lets the skin through.
    EXPECT_EQ(dialogtest::screenColourOnceItIs(*picture, {30, 60}, green), green);
    EXPECT_EQ(dialogtest::screenColourOnceItIs(*picture, {2, 2}, navy), navy);
    EXPECT_EQ(dialogtest::screenColourOnceItIs(*picture, {62, 126}, navy), navy);
}

TEST_F(WubCardTest, RenderStretchesTheSourcePartAndSkipsOnlyTheCornerColour) {
    Image picture(4, 2);
    picture.setArgb(0, 0, 0xFFFFFFFF); // the key
    picture.setArgb(1, 0, 0xFF0000FF);
    picture.setArgb(2, 0, 0xFFFFFFFF);
    picture.setArgb(3, 0, 0xFF00FF00); // outside the source
    picture.setArgb(0, 1, 0xFFFF0000);
    picture.setArgb(1, 1, 0xFFFFFFFE); // near the key, still drawn
    // A new image reads as opaque black, so black in the expected rows marks places where nothing
    // was drawn over it.
    Image beneath(6, 4);
    // Three by two source pixels fill six by four, so each covers a 2 × 2 block. The key is the
    // colour of pixel (0, 0), and (2, 0) with the same colour is skipped too. Pixel (2, 1) was
    // never set, so its block is black either way.
    const Image out = WubCardPicture::render(picture, wxRect(0, 0, 3, 2), beneath);
    ASSERT_EQ(out.width(), 6);
    const std::uint32_t rows[4][6] = {
        {0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF000000},
        {0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF000000},
        {0xFFFF0000, 0xFFFF0000, 0xFFFFFFFE, 0xFFFFFFFE, 0xFF000000, 0xFF000000},
        {0xFFFF0000, 0xFFFF0000, 0xFFFFFFFE, 0xFFFFFFFE, 0xFF000000, 0xFF000000},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(out.argb(x, y), rows[y][x]) << x << "," << y;
        }
    }
}

TEST_F(WubCardTest, AlignmentPlacesTheTextInItsField) {
    for (const std::string word : {"left", "center", "right"}) {
        SCOPED_TRACE(word);
        // The settings are rewritten in each round and the card is dropped at its end, because the
        // next word takes effect only in a new card.
        writeSettings(word, word);
        WubCard& card = showBumble();
        const wxRect field = card.look().shieldField;
        const Ink ink = inkIn(paintedCard(card), field, isCyan);
        ASSERT_GT(ink.count, 0);
        if (word == "left") {
            // The shield field starts at x 100 and is 180 wide. Left text must start before 104
            // and end before 190, right text must start after 190 and end after 275, and centred
            // text must have its middle within 3 of 190.
            EXPECT_LT(ink.left, field.x + 4);
            EXPECT_LT(ink.right, field.x + field.width / 2);
        } else if (word == "right") {
            EXPECT_GT(ink.right, field.GetRight() - 4);
            EXPECT_GT(ink.left, field.x + field.width / 2);
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, field.x + field.width / 2.0, 3.0);
        }
        dropCard();
    }
}

TEST_F(WubCardTest, UnknownAlignmentWordLeavesOutOnlyItsFields) {
    struct Case {
        const char* nameAlignment;
        const char* paramAlignment;
        bool nameDrawn;
        bool valuesDrawn;
    };
    // One word governs the name and another the three values. Each case spoils one of them and
    // checks that the other part is still drawn; the time stands for all the values.
    for (const Case& c : {Case {"middle", "center", false, true}, Case {"center", "justify", true, false}}) {
        SCOPED_TRACE(testing::Message() << c.nameAlignment << " " << c.paramAlignment);
        writeSettings(c.nameAlignment, c.paramAlignment);
        WubCard& card = showBumble();
        const WubCardLook& look = card.look();
        const wxImage painted = paintedCard(card);
        const Ink name = inkIn(painted, look.nameField, isYellow);
        const Ink time = inkIn(painted, look.timeField, isCyan);
        EXPECT_EQ(name.count > 0, c.nameDrawn);
        EXPECT_EQ(time.count > 0, c.valuesDrawn);
        dropCard();
    }
}

TEST_F(WubCardTest, SecondCardWhileVisibleChangesNothingUntilShownAgain) {
    writeSettings();
    WubCard& card = showBumble();
    // The first picture must not be taken before the text is on the screen, or a late first paint
    // would look like a change made by the second call.
    ASSERT_TRUE(dialogtest::waitUntilScreenShows(
        [&] { return inkIn(dialogtest::screenOf(card), card.look().weaponField, isCyan).count > 0; }));
    const wxImage before = dialogtest::screenOf(card);
    // Only the first row and column are white, so the corner colour stays white while the pixel
    // (16, 16) turns from green to blue and tells the two pictures apart.
    dialogtest::writeBmp(folder.path() / "pic2.bmp", 32, 32,
                         [](int x, int y) { return x > 0 && y > 0 ? wxColour(0, 0, 255) : *wxWHITE; });
    card.showCard("pic2.bmp", "Squidge", "22.25", "70", "9");
    EXPECT_EQ(card.name(), "Squidge");
    EXPECT_EQ(card.pictureFile(), "pic2.bmp");
    // The condition is never true, so this handles events for the full 300 ms and gives an
    // unwanted repaint time to show.
    waitUntilPumping([] { return false; }, std::chrono::milliseconds(300));
    const wxImage after = dialogtest::screenOf(card);
    // An image holds three bytes per pixel. Both pictures come from the same window at an
    // unchanged size, so the second buffer is as long as the first.
    EXPECT_TRUE(std::equal(before.GetData(), before.GetData() + before.GetWidth() * before.GetHeight() * 3,
                           after.GetData()))
        << "the screen still shows the first character";
    EXPECT_EQ(card.pictureButton()->picture()->argb(16, 16), 0xFF00A000u) << "the picture is not reloaded";

    // Hiding first is what makes the next showCard load the new picture. The texts had already
    // changed with the call made while the card was visible.
    card.hideCard();
    card.showCard("pic2.bmp", "Squidge", "22.25", "70", "9");
    EXPECT_EQ(card.pictureButton()->picture()->argb(16, 16), 0xFF0000FFu);
    EXPECT_EQ(card.pictureButton()->rendered().argb(30, 60), 0xFF0000FFu);
}

TEST_F(WubCardTest, HideForHidesTheNamedCardOrOthersOnRequest) {
    writeSettings();
    WubCard& card = showBumble();
    struct Case {
        const char* name;
        bool others;
        bool always;
        bool hides;
    };
    // The visible card is Bumble's. Its own name hides it without any flag, another name hides it
    // only with others or always set.
    for (const Case& c : {Case {"Bumble", false, false, true}, Case {"Squidge", false, false, false},
                          Case {"Squidge", true, false, true}, Case {"Squidge", false, true, true},
                          Case {"", true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.others << " " << c.always);
        // Shown again in every round, because the round before may have hidden it and a hidden
        // card would prove nothing.
        card.showCard("pic.bmp", "Bumble", "1.50", "30", "12");
        ASSERT_TRUE(card.isVisible());
        card.hideFor(c.name, c.others, c.always);
        EXPECT_EQ(card.isVisible(), !c.hides);
        EXPECT_EQ(card.IsShown(), !c.hides);
    }
    card.hideCard();
    card.hideFor("Bumble", false, false);
    EXPECT_FALSE(card.isVisible()) << "a hidden card stays hidden";
}

TEST_F(WubCardTest, ClickOnThePictureOrAnyCommandHidesTheCard) {
    writeSettings();
    WubCard& card = showBumble();
    // The release is made by hand and given straight to the button, so no real mouse is needed.
    // The id and event object are filled in as wxWidgets would do for a real click.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetId(WubCard::pictureButtonId);
    up.SetEventObject(card.pictureButton());
    card.pictureButton()->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(card.isVisible());
    EXPECT_FALSE(card.IsShown());
    EXPECT_TRUE(WubCard::exists()) << "hidden, not closed";

    card.showCard("pic.bmp", "Bumble", "1.50", "30", "12");
    // By default closing a frame destroys it; this card must only hide, as its one instance is
    // used again.
    card.Close();
    EXPECT_FALSE(card.isVisible());
    EXPECT_TRUE(card.hideCard()) << "handled even when hidden";
    // Handles events for a while so that a deletion put off until idle time would have happened
    // before the card is looked for.
    waitUntilPumping([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(WubCard::exists());
    EXPECT_EQ(&WubCard::instance(), &card) << "one card for the whole program";
}

} // namespace

namespace {

// The demo installation's card for a demo character, over a plain window, into
// build/screenshots/wubcard.png for people to look at.
TEST(WubCardScreenshot, DemoCardOverAPlainWindow) {
    // Stands outside the fixture, so it sets up its own folder and has to clear up after itself.
    // Only the skin is copied into the folder; the character's picture is read from the demo
    // directory.
    const WorkingFolder folder;
    fs::copy(DEDU_DEMO_DIR "/Skin", folder.path() / "Skin", fs::copy_options::recursive);
    wxWeakRef<wxFrame> below =
        new wxFrame(nullptr, wxID_ANY, "below", wxPoint(0, 0), wxSize(820, 620), wxBORDER_NONE);
    below->SetBackgroundColour(wxColour(190, 215, 240));
    dialogtest::showAndWaitForPaint(*below);

    WubCard& card = WubCard::instance();
    card.showCard(DEDU_DEMO_DIR "/Bumble/GamePic.bmp", "Bumble", "1.50", "30", "12");
    dialogtest::showAndWaitForPaint(card);
    const WubCardLook& look = card.look();
    EXPECT_EQ(card.GetRect(), wxRect(look.position, look.size));
    ASSERT_TRUE(card.hasBitmap()) << "the demo skin has the card's picture";
    ASSERT_NE(card.pictureButton()->picture(), nullptr) << "the character's game picture";
    // The part of the picture that the settings ask for equals the whole bitmap, so nothing of the
    // demo's picture is cut off.
    EXPECT_EQ(look.actualPictureSize,
              wxSize(card.pictureButton()->picture()->width(), card.pictureButton()->picture()->height()));
    // The rounded corner lets the window beneath show; the name is written on its plate.
    EXPECT_EQ(dialogtest::screenColourOnceItIs(card, {1, 1}, wxColour(190, 215, 240)),
              wxColour(190, 215, 240));
    // Counts pixels within 7 steps of the label colour in each channel, whatever colour the demo
    // sets. It captures the screen anew on every call, so the wait below can repeat it until the
    // text has appeared.
    const auto nameInk = [&] {
        return inkIn(dialogtest::screenOf(card), look.nameField, [&](const wxImage& i, int x, int y) {
            return std::abs(i.GetRed(x, y) - look.labelColor.Red()) < 8 &&
                   std::abs(i.GetGreen(x, y) - look.labelColor.Green()) < 8 &&
                   std::abs(i.GetBlue(x, y) - look.labelColor.Blue()) < 8;
        });
    };
    EXPECT_TRUE(dialogtest::waitUntilScreenShows([&] { return nameInk().count > 20; }));

    fs::create_directories(DEDU_SCREENSHOT_DIR);
    // The picture is taken of the window beneath, so the card is seen with its surroundings and
    // its cut-out corners.
    const wxImage screen = dialogtest::screenOf(*below);
    EXPECT_TRUE(screen.SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/wubcard.png", wxBITMAP_TYPE_PNG));

    // Both windows are deleted for good before the test ends, as the folder goes with this scope
    // and a card left over would keep the demo's look for the next test.
    card.Destroy();
    below->Destroy();
    waitUntilPumping([&] { return !WubCard::exists() && !below; });
}

} // namespace
