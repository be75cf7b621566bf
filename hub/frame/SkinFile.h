#pragma once
// Reading skin files and module settings files: the token splitting of button lines, rectangles,
// vectors, the button sections and the one-time JPEG conversion of a skin folder.

#include "core/settings/IniFile.h"

#include <string>
#include <vector>

// One line of a "<layout>_BUTTONINFO" section.
struct SkinButtonSpec {
    std::string name;
    int x {0};
    int y {0};
    int w {0};
    int h {0};
    std::string tooltip;
    std::string state;

    // A state beginning with "1" makes the button start selected and sticky.
    bool startsSelected() const { return !state.empty() && state.front() == '1'; }
    // The part of the name after its first "_", or the whole name when it has none.
    std::string imageBase() const;
    // base + "_1.bmp" (normal) ... "_4.bmp" (disabled), index 0 to 3.
    std::string imageFile(int index) const;
};

namespace skin {

constexpr const char* screenSection = "SCREEN";
constexpr const char* buttonSectionSuffix = "_BUTTONINFO";
constexpr const char* jpgToBmpKey = "JPG2BMP";
// Longer button lines are cut to this many characters.
constexpr std::size_t maxButtonLine = 255;

// Takes the next token off the front of rest and returns it. A value without a comma is
// returned whole and stays, so further tokens repeat it; a value that begins with a comma is
// returned whole and loses only that comma (so an empty field yields the rest of the line, which
// reads as the number 0). The rest is trimmed of white space after each step.
std::string nextSkinToken(std::string& rest);

// The decimal number at the start of the text (after white space), by its integer part; 0 when
// there are no digits.
int skinNumber(const std::string& text);

// "x, y, w, h" as left x, top y, right x + w, bottom y + h.
IniFile::Rect parseRectSpec(const std::string& value);

// "a, b, c": each component by its integer part. Reading stops at the first component that is
// not a number after a comma (so "1,,3" keeps the defaults of the second and the third).
struct Triple {
    int a {0};
    int b {0};
    int c {0};
    bool operator==(const Triple&) const = default;
};
Triple parseSkinVector(const std::string& value, const Triple& defaults);
Triple readSkinVector(const IniFile& file, const std::string& section, const std::string& key,
                      const Triple& defaults);

SkinButtonSpec parseButtonLine(const std::string& value);
// Keys "1", "2", ... of section prefix + "_BUTTONINFO" up to the first missing or empty one.
std::vector<SkinButtonSpec> readButtonList(const IniFile& file, const std::string& prefix);

// The folder of a settings file, ending in "/" (empty for a bare name).
std::string folderOf(const std::string& settingsFile);
// skin folder + name + "/" + name + ".ini".
std::string moduleSettingsFile(const std::string& skinFile, const std::string& moduleName);

// Writes a BMP beside every JPEG file ("*.jpg", any case) of the settings file's folder that
// has no BMP of the same name yet; returns how many were written.
int convertJpegPictures(const std::string& settingsFile);
struct JpegConversion {
    int found {0};
    int written {0};
};
// The same, telling how many JPEG files the folder holds as well.
JpegConversion convertJpegPicturesCounting(const std::string& settingsFile);
// The frame's own skin file: as below, but a folder without any JPEG picture throws Exception
// (MainFrm, line 682) ending in "*.JPG - no JPGs found"; a skin made of BMP files says
// JPG2BMP = "1.0" in its [SCREEN] section.
void convertSkinJpegPicturesOnce(IniFile& file);
// Runs the conversion once per folder: when SCREEN/JPG2BMP is 0 or less, converts and writes
// "1.0" there.
void convertJpegPicturesOnce(IniFile& file);

} // namespace skin
