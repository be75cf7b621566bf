/*
 * Checks how the text of a skin's settings becomes button records, rectangles and number triples,
 * and how the JPEG pictures of a skin folder become bitmaps. The text tests hand strings straight
 * to the parsers, which need no files for this. The folder tests write their ini files and
 * pictures into a temporary folder. A finished conversion sets JPG2BMP to 1.0 in the ini, and a
 * later call that finds this value leaves the folder alone. A folder without JPEG pictures is
 * accepted by convertJpegPicturesOnce but makes convertSkinJpegPicturesOnce throw.
 */
#include "hub/frame/SkinFile.h"

#include "core/settings/Exception.h"

#include "engine/Dib.h"
#include "engine/Picture.h"
#include "engine/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Works on its own copy, because each call takes a token off the front of the value. The count may
// be larger than the number of tokens, which is how the tests look past the end.
std::vector<std::string> tokens(std::string value, int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(skin::nextSkinToken(value));
    }
    return result;
}

TEST(SkinTokens, SplitsAtCommasKeepingSpacesBeforeThem) {
    // Spaces after a comma are dropped, but a space before one stays part of the token, as in "A
    // ".
    EXPECT_EQ(tokens("A ,  10,20", 3), (std::vector<std::string> {"A ", "10", "20"}));
}

TEST(SkinTokens, LastTokenRepeatsWhenTheValueRunsOut) {
    EXPECT_EQ(tokens("A,5", 4), (std::vector<std::string> {"A", "5", "5", "5"}));
}

TEST(SkinTokens, EmptyFieldYieldsTheRestOfTheLineAndShiftsTheFields) {
    // After the name the rest begins with a comma, so x receives the whole rest and its number is
    // 0. The next token is then 20, so only x is lost and y to state are still read from their own
    // places.
    const SkinButtonSpec entry = skin::parseButtonLine("BUTTON_X,,20,30,40,Tip,1");
    EXPECT_EQ(entry.x, 0); // ",20,30,40,Tip,1" has no leading digits
    EXPECT_EQ(entry.y, 20);
    EXPECT_EQ(entry.w, 30);
    EXPECT_EQ(entry.h, 40);
    EXPECT_EQ(entry.tooltip, "Tip");
    EXPECT_EQ(entry.state, "1");
}

TEST(SkinTokens, NumbersUseTheIntegerPartOfTheirLeadingText) {
    // The text is read as a decimal number and cut towards zero, so "-3.5" gives -3 and not -4. An
    // exponent counts, text after the number is ignored, and "inf" gives 0 like any other text
    // that has no digits in front.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12}, {" 7.9", 7}, {"-3.5", -3}, {"+4", 4},    {"5px", 5},
                 {"abc", 0}, {"", 0},     {"inf", 0},   {"1e3", 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(skin::skinNumber(c.text), c.value) << c.text;
    }
}

TEST(SkinButtonLine, FullLineGivesRectangleTooltipAndStickySelection) {
    const SkinButtonSpec entry = skin::parseButtonLine("BUTTON_EXIT,10,20,30,40,Exit,1");
    EXPECT_EQ(entry.name, "BUTTON_EXIT");
    EXPECT_EQ((std::vector<int> {entry.x, entry.y, entry.x + entry.w, entry.y + entry.h}),
              (std::vector<int> {10, 20, 40, 60}));
    EXPECT_EQ(entry.tooltip, "Exit");
    EXPECT_TRUE(entry.startsSelected());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entry.imageFile(i), "EXIT_" + std::to_string(i + 1) + ".bmp");
    }
}

TEST(SkinButtonLine, FiveTokensRepeatTheHeightAsTooltipAndState) {
    // The last token, 14, is the height and is repeated for the two missing fields. Only the first
    // character of the state decides the selection, so a height of 14 selects the button and a
    // height of 4 does not.
    const SkinButtonSpec entry = skin::parseButtonLine("BUTTON_ALBUM,  1,2,3,14");
    EXPECT_EQ(entry.x, 1);
    EXPECT_EQ(entry.tooltip, "14");
    EXPECT_EQ(entry.state, "14");
    EXPECT_TRUE(entry.startsSelected()) << "\"14\" begins with 1";
    EXPECT_FALSE(skin::parseButtonLine("BUTTON_ALBUM,1,2,3,4").startsSelected());
}

TEST(SkinButtonLine, ImageBaseIsTheNameAfterItsFirstUnderscore) {
    SkinButtonSpec entry;
    entry.name = "BUTTON_ZOOM_IN";
    // Only the part up to the first underscore is removed, so later underscores stay. A name
    // without one is used whole.
    EXPECT_EQ(entry.imageBase(), "ZOOM_IN");
    entry.name = "HELP";
    EXPECT_EQ(entry.imageFile(3), "HELP_4.bmp");
}

TEST(SkinRect, ParseRectSpecAddsWidthAndHeight) {
    EXPECT_EQ(skin::parseRectSpec("10, 20, 30, 40"), (IniFile::Rect {10, 20, 40, 60}));
    EXPECT_EQ(skin::parseRectSpec(""), (IniFile::Rect {0, 0, 0, 0}));
}

TEST(SkinVector, MissingOrEmptyComponentsKeepTheirDefaults) {
    const skin::Triple defaults {250, 250, 250};
    // Reading ends at the first component that is empty or has a space before its comma, and the
    // rest keep their defaults: in "1,,3" the 3 is not reached, and "1 ,2,3" yields only the 1.
    // Fractions are cut off.
    const struct {
        const char* text;
        skin::Triple value;
    } cases[] = {
        {"1, 2, 3", {1, 2, 3}},    {"100,50,0", {100, 50, 0}}, {"9", {9, 250, 250}},
        {"1,,3", {1, 250, 250}},   {"1 ,2,3", {1, 250, 250}},  {"", defaults},
        {"7.8, 6.2,5", {7, 6, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skin::parseSkinVector(c.text, defaults), c.value) << c.text;
    }
}

class SkinFolder : public ::testing::Test {
protected:
    // Writing the same name again replaces the file, which the tests use to bring an ini back to
    // its state before conversion.
    std::string writeIni(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        std::filesystem::create_directories(path.parent_path());
        testsupport::writeFile(path, text);
        return path.string();
    }

    testsupport::TempDir dir;
};

TEST_F(SkinFolder, ButtonListStopsAtTheFirstMissingKey) {
    const std::string file =
        writeIni("skin.ini", "[Main_BUTTONINFO]\n1=BUTTON_A,0,0,1,1\n2=BUTTON_B,0,0,1,1\n"
                             "4=BUTTON_D,0,0,1,1\n[Toggle_BUTTONINFO]\n1=BUTTON_T,0,0,1,1\n2=\n3=X\n");
    const auto main = skin::readButtonList(IniFile(file), "Main");
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[1].name, "BUTTON_B");
    EXPECT_EQ(skin::readButtonList(IniFile(file), "Toggle").size(), 1u) << "an empty key ends the list";
    EXPECT_TRUE(skin::readButtonList(IniFile(file), "None").empty());
}

TEST_F(SkinFolder, ModuleSettingsFileLiesInTheModuleFolder) {
    EXPECT_EQ(skin::moduleSettingsFile("/i/Skin/S/skin.ini", "Album"), "/i/Skin/S/Album/Album.ini");
    EXPECT_EQ(skin::folderOf("skin.ini"), "");
}

TEST_F(SkinFolder, ConversionWritesMissingBitmapsOnlyAndRunsOnce) {
    const std::string file = writeIni("skin.ini", "[SCREEN]\nMain=Main.bmp\n");
    // A picture of one red pixel stands for an edited BMP that must survive.
    platform::gfx::Image red(1, 1);
    red.setArgb(0, 0, 0xFFFF0000);
    const Dib edited = bitmapToDib(red);
    ASSERT_EQ(saveDibFile(&edited, dir.file("Kept.BMP")), 0);
    // The bytes are compared before and after, so even a rewrite with a different encoding of the
    // same picture would be noticed.
    const std::string keptBefore = testsupport::readFile(dir.file("Kept.BMP"));
    const fixtures::Bytes blue = fixtures::jpegFile(2, 2, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF});
    const std::string jpeg(blue.begin(), blue.end());
    testsupport::writeFile(dir.path() / "Kept.jpg", jpeg);
    // The upper-case extension must be found as well, and the bitmap is then expected as
    // Fresh.bmp.
    testsupport::writeFile(dir.path() / "Fresh.JPG", jpeg);

    IniFile ini(file);
    skin::convertJpegPicturesOnce(ini);
    EXPECT_EQ(testsupport::readFile(dir.file("Kept.BMP")), keptBefore);
    Picture fresh;
    ASSERT_TRUE(fresh.load(dir.file("Fresh.bmp")));
    EXPECT_EQ(fresh.bitmap()->width(), 2);
    EXPECT_EQ(ini.readString("SCREEN", "JPG2BMP", ""), "1.0");

    // "1.0" stops any further conversion; without the key it runs again.
    std::filesystem::remove(dir.path() / "Fresh.bmp");
    skin::convertJpegPicturesOnce(ini);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Fresh.bmp"));
    // Replacing the ini drops the key, and the new object below reads the file without it.
    IniFile(writeIni("skin.ini", "[SCREEN]\nMain=Main.bmp\n"));
    IniFile again(file);
    skin::convertJpegPicturesOnce(again);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Fresh.bmp"));
}

TEST_F(SkinFolder, BitmapOnlyModuleSkinConvertsNothingAndFailsNothing) {
    const std::string file = writeIni("skin.ini", "[SCREEN]\nMain=Main.bmp\n");
    EXPECT_EQ(skin::convertJpegPictures(file), 0);
    IniFile ini(file);
    EXPECT_NO_THROW(skin::convertJpegPicturesOnce(ini));
    // The mark is set even though there was nothing to convert, so the next call can skip the
    // folder.
    EXPECT_EQ(ini.readFloat("SCREEN", "JPG2BMP", 0), 1.0);
}

TEST_F(SkinFolder, TheFramesSkinWithoutJpegPicturesFailsUnlessItSaysItIsConverted) {
    const std::string file = writeIni("skin.ini", "[SCREEN]\nMain=Main.bmp\n");
    IniFile ini(file);
    try {
        skin::convertSkinJpegPicturesOnce(ini);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        const std::string ending = "Load Skin at " + file + "*.JPG - no JPGs found";
        // Checked first because the subtraction below is unsigned and would wrap if the text were
        // shorter than the ending.
        ASSERT_GE(error.text().size(), ending.size());
        EXPECT_EQ(error.text().substr(error.text().size() - ending.size()), ending);
        EXPECT_NE(error.text().find("MainFrm"), std::string::npos);
    }
    // After a failure the mark stays unset, so the next load tries the conversion again and does
    // not take the skin for a converted one.
    EXPECT_EQ(ini.readString("SCREEN", "JPG2BMP", ""), "");
    IniFile converted(writeIni("skin.ini", "[SCREEN]\nMain=Main.bmp\nJPG2BMP=1.0\n"));
    EXPECT_NO_THROW(skin::convertSkinJpegPicturesOnce(converted));
}

} // namespace
