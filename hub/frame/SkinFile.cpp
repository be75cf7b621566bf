/*
 * Turns the text of skin settings into buttons, rectangles and vectors, and converts a skin
 * folder's JPEG pictures to BMP. Lines are parsed by taking tokens off the front of a shrinking
 * string, so the order of the nextSkinToken calls is the order of the fields. Text that is no
 * number becomes 0 or leaves a default in place, and parsing goes on without an error. The
 * conversion leaves a mark in the settings file, which later loads check before they search the
 * folder.
 */
#include "hub/frame/SkinFile.h"

#include "engine/Dib.h"
#include "engine/Picture.h"

#include "core/settings/Exception.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Text made only of blanks becomes empty.
void trim(std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin])) {
        ++begin;
    }
    std::size_t end = text.size();
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    text = text.substr(begin, end - begin);
}

// Reads a decimal number at pos (after white space); advances pos past it on success.
bool readNumber(const std::string& text, std::size_t& pos, double& value) {
    // The scan works on a copy of pos, so a failed read leaves the caller's position alone.
    std::size_t at = pos;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    // The sign is read by hand because from_chars does not accept a leading plus.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Only digits or a point may start the number: from_chars would also take "inf" and "nan".
    if (at >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) {
        return false;
    }
    double parsed = 0;
    // Reading stops at the first character that cannot belong to the number: "12px" gives 12 and
    // leaves pos at the "p".
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), parsed);
    if (error == std::errc::invalid_argument) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        parsed = std::numeric_limits<double>::max();
    }
    value = negative ? -parsed : parsed;
    pos = static_cast<std::size_t>(end - text.data());
    return true;
}

// Drops the fraction toward zero, 3.9 to 3 and -3.9 to -3, and clamps first, since converting a
// double outside the range of int is undefined.
int integerPart(double value) {
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(truncated);
}

} // namespace

// The part after the first underscore: "BUTTON_ALBUM" gives "ALBUM", and index 0 then gives the
// file "ALBUM_1.bmp". A name without an underscore is used whole.
std::string SkinButtonSpec::imageBase() const {
    const std::size_t underscore = name.find('_');
    return underscore == std::string::npos ? name : name.substr(underscore + 1);
}

std::string SkinButtonSpec::imageFile(int index) const {
    return imageBase() + "_" + std::to_string(index + 1) + ".bmp";
}

namespace skin {

// "10, 20" gives "10" and leaves "20". The last token is not removed, so further calls give it
// again. A leading comma gives the whole rest, comma included, and only the comma is taken off;
// read as a number that is 0, so "10,,30" reads as 10, 0, 30.
std::string nextSkinToken(std::string& rest) {
    std::string token;
    const std::size_t comma = rest.find(',');
    if (comma != std::string::npos && comma > 0) {
        token = rest.substr(0, comma);
        rest.erase(0, comma + 1);
    } else {
        token = rest;
        if (comma == 0) {
            rest.erase(0, 1);
        }
    }
    trim(rest);
    return token;
}

int skinNumber(const std::string& text) {
    std::size_t pos = 0;
    double value = 0;
    return readNumber(text, pos, value) ? integerPart(value) : 0;
}

// The text holds a position and a size, the result two corners: "10,20,100,50" becomes left 10,
// top 20, right 110, bottom 70.
IniFile::Rect parseRectSpec(const std::string& value) {
    std::string rest = value;
    trim(rest);
    const int x = skinNumber(nextSkinToken(rest));
    const int y = skinNumber(nextSkinToken(rest));
    const int w = skinNumber(nextSkinToken(rest));
    const int h = skinNumber(nextSkinToken(rest));
    return IniFile::Rect {x, y, x + w, y + h};
}

// Components are replaced from the left until one fails to parse, and the rest keep their
// defaults: "5,7" over 1, 2, 3 gives 5, 7, 3.
Triple parseSkinVector(const std::string& value, const Triple& defaults) {
    Triple result = defaults;
    int* components[] = {&result.a, &result.b, &result.c};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // The comma must follow the number at once; blanks after it are skipped.
            if (pos >= value.size() || value[pos] != ',') {
                break;
            }
            ++pos;
        }
        double number = 0;
        if (!readNumber(value, pos, number)) {
            break;
        }
        *components[i] = integerPart(number);
    }
    return result;
}

Triple readSkinVector(const IniFile& file, const std::string& section, const std::string& key,
                      const Triple& defaults) {
    // A missing key reads as empty text, which leaves all three defaults.
    return parseSkinVector(file.readString(section, key, ""), defaults);
}

SkinButtonSpec parseButtonLine(const std::string& value) {
    // Text beyond maxButtonLine characters is cut off before the fields are read.
    std::string rest = value.substr(0, std::min(value.size(), maxButtonLine));
    trim(rest);
    SkinButtonSpec entry;
    entry.name = nextSkinToken(rest);
    entry.x = skinNumber(nextSkinToken(rest));
    entry.y = skinNumber(nextSkinToken(rest));
    entry.w = skinNumber(nextSkinToken(rest));
    entry.h = skinNumber(nextSkinToken(rest));
    entry.tooltip = nextSkinToken(rest);
    entry.state = nextSkinToken(rest);
    return entry;
}

std::vector<SkinButtonSpec> readButtonList(const IniFile& file, const std::string& prefix) {
    std::vector<SkinButtonSpec> buttons;
    const std::string section = prefix + buttonSectionSuffix;
    // Keys count up from 1, and the first missing or empty one ends the list: with 1, 2 and 4
    // present, 4 is not read.
    for (int key = 1;; ++key) {
        const std::string value = file.readString(section, std::to_string(key), "");
        if (value.empty()) {
            break;
        }
        buttons.push_back(parseButtonLine(value));
    }
    return buttons;
}

// Keeps the closing slash so that a file name can be appended directly; a bare file name gives an
// empty folder.
std::string folderOf(const std::string& settingsFile) {
    const std::size_t slash = settingsFile.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : settingsFile.substr(0, slash + 1);
}

// "skins/Hub.ini" and "Album" give "skins/Album/Album.ini".
std::string moduleSettingsFile(const std::string& skinFile, const std::string& moduleName) {
    return folderOf(skinFile) + moduleName + "/" + moduleName + ".ini";
}

int convertJpegPictures(const std::string& settingsFile) {
    return convertJpegPicturesCounting(settingsFile).written;
}

JpegConversion convertJpegPicturesCounting(const std::string& settingsFile) {
    namespace fs = std::filesystem;
    const std::string folderText = folderOf(platform::fs::resolvePath(settingsFile));
    // An empty path cannot be listed, so a bare file name means the current folder.
    const fs::path folder = folderText.empty() ? fs::path(".") : fs::path(folderText);
    std::error_code error;
    std::vector<fs::path> jpegs;
    std::set<std::string> bitmaps;
    // Extensions and stems are compared in upper case, so "logo.bmp" counts as the bitmap of
    // "Logo.JPG".
    const auto upper = [](std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return text;
    };
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception, and the result is 0 found.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        const std::string extension = upper(entry.path().extension().string());
        if (extension == ".JPG") {
            jpegs.push_back(entry.path());
        } else if (extension == ".BMP") {
            bitmaps.insert(upper(entry.path().stem().string()));
        }
    }
    // Directory order is unspecified; sorting makes the conversion order the same on each run.
    std::sort(jpegs.begin(), jpegs.end());
    int written = 0;
    for (const fs::path& jpeg : jpegs) {
        // A BMP that is already there may have been edited by hand: it is never replaced.
        if (bitmaps.count(upper(jpeg.stem().string())) != 0) {
            continue;
        }
        Picture picture;
        // A picture that does not load is passed over, and the others are still converted.
        if (!picture.load(jpeg.string())) {
            continue;
        }
        const Dib dib = bitmapToDib(*picture.bitmap());
        if (saveDibFile(&dib, (jpeg.parent_path() / (jpeg.stem().string() + ".bmp")).string()) == 0) {
            ++written;
        }
    }
    // The first count takes in JPEGs that were skipped or failed, so a folder converted earlier
    // does not look empty to convertSkinJpegPicturesOnce.
    return JpegConversion {static_cast<int>(jpegs.size()), written};
}

// A value above 0 under the key means done. The mark is written whatever the conversion achieved,
// so the folder is not searched again.
void convertJpegPicturesOnce(IniFile& file) {
    if (file.readFloat(screenSection, jpgToBmpKey, 0.0) > 0.0) {
        return;
    }
    // Nothing to convert is no failure: a skin may be made of BMP files only.
    convertJpegPictures(file.getFileName());
    file.writeString(screenSection, jpgToBmpKey, "1.0");
}

// Unlike convertJpegPicturesOnce, this demands at least one JPEG. The exception leaves before the
// mark is written, so the next load searches again.
void convertSkinJpegPicturesOnce(IniFile& file) {
    if (file.readFloat(screenSection, jpgToBmpKey, 0.0) > 0.0) {
        return;
    }
    if (convertJpegPicturesCounting(file.getFileName()).found == 0) {
        throw Exception(locatedError(
            "MainFrm", 682,
            Exception::fromSystemCode("Load Skin at " + file.getFileName() + "*.JPG - no JPGs found", ENOENT)
                .text()));
    }
    file.writeString(screenSection, jpgToBmpKey, "1.0");
}

} // namespace skin
