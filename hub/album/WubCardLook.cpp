/*
 * Turns the card's settings file into a WubCardLook and makes fonts from its values. read starts
 * from a look filled with the defaults and replaces it value by value, passing the present value
 * as the fallback for a missing key. Colours and general measures come from one section, the
 * picture's from a second, and each text field has a section of its own. makeFont is separate, so
 * the caller decides which of the read values become fonts.
 */
#include "hub/album/WubCardLook.h"

#include "hub/drawing/FontFaces.h"

#include "core/settings/IniFile.h"

namespace {

constexpr const char* general = "GeneralParams";
constexpr const char* image = "WubImage";

// Numbers are read as numbers and used as whole pixels.
int wholeNumber(const IniFile& file, const char* section, const char* key, int defaultValue) {
    // The cast drops the fraction towards zero, so 24.9 gives 24 and -0.5 gives 0.
    return static_cast<int>(file.readFloat(section, key, defaultValue));
}

wxColour colour(const IniFile& file, const char* key, const wxColour& defaultValue) {
    const Vec3d read =
        file.readVector(general, key, Vec3d(defaultValue.Red(), defaultValue.Green(), defaultValue.Blue()));
    // Only the low eight bits of the whole number are kept, so a component outside 0 to 255 wraps
    // instead of being limited: 300 gives 44 and -1 gives 255.
    const auto component = [](double v) { return static_cast<unsigned char>(static_cast<int>(v) & 0xff); };
    return {component(read.x), component(read.y), component(read.z)};
}

// The fallback of 100 is written here and not taken from the look, unlike the other values.
// Changing a field rectangle's default in WubCardLook therefore has no effect on what read
// returns.
wxRect field(const IniFile& file, const char* section) {
    return {wholeNumber(file, section, "TextXCoordinate", 100),
            wholeNumber(file, section, "TextYCoordinate", 100), wholeNumber(file, section, "TextWidth", 100),
            wholeNumber(file, section, "TextHeight", 100)};
}

} // namespace

WubCardLook WubCardLook::read(const std::string& path) {
    const IniFile file(path);
    WubCardLook look;
    look.labelFontName = file.readString(general, "LabelFontName", look.labelFontName);
    look.valueFontName = file.readString(general, "ValueFontName", look.valueFontName);
    look.labelFontWeight = file.readString(general, "LabelFontWeight", look.labelFontWeight);
    look.valueFontWeight = file.readString(general, "ValueFontWeight", look.valueFontWeight);
    look.labelFontHeight = wholeNumber(file, general, "LabelFontHeight", look.labelFontHeight);
    look.valueFontHeight = wholeNumber(file, general, "ValueFontHeight", look.valueFontHeight);
    look.background = colour(file, "WubCardBkColor", look.background);
    look.skinFile = file.readString(general, "WubCard", look.skinFile);
    look.transColor = colour(file, "transColor", look.transColor);
    // The keys are spelt "Postion" in every card skin.
    look.position = {wholeNumber(file, general, "WubCardPostionX", look.position.x),
                     wholeNumber(file, general, "WubCardPostionY", look.position.y)};
    look.size = {wholeNumber(file, general, "WubCardWidth", look.size.GetWidth()),
                 wholeNumber(file, general, "WubCardHeight", look.size.GetHeight())};
    look.labelColor = colour(file, "LabelColor", look.labelColor);
    look.valueColor = colour(file, "ValueColor", look.valueColor);
    look.nameAlignment = file.readString(general, "WubNameAlignment", look.nameAlignment);
    look.paramAlignment = file.readString(general, "WubParamAlignment", look.paramAlignment);
    look.pictureSize = {wholeNumber(file, image, "WubPicWidth", look.pictureSize.GetWidth()),
                        wholeNumber(file, image, "WubPicHeight", look.pictureSize.GetHeight())};
    look.picturePosition = {wholeNumber(file, image, "WubPicX", look.picturePosition.x),
                            wholeNumber(file, image, "WubPicY", look.picturePosition.y)};
    // This is how much of the picture file is used, while pictureSize is the space it fills on the
    // card. Where the two differ, the picture is scaled.
    look.actualPictureSize = {
        wholeNumber(file, image, "ActualWubPicWidth", look.actualPictureSize.GetWidth()),
        wholeNumber(file, image, "ActualWubPicHeight", look.actualPictureSize.GetHeight())};
    look.nameField = field(file, "WubName");
    look.shieldField = field(file, "Shield");
    look.weaponField = field(file, "Weapon");
    look.timeField = field(file, "Time");
    return look;
}

wxFont WubCardLook::makeFont(const std::string& face, const std::string& weight, int height) {
    // The weight word must match exactly, so "Bold" counts as an unknown weight.
    int numericWeight = 0;
    if (weight == "normal") {
        numericWeight = 400;
    } else if (weight == "bold") {
        numericWeight = 700;
    } else {
        return {};
    }
    // A width of 0 leaves the letter width to the platform, which fits it to the pixel height. The
    // family only guides the choice of a substitute when the face can't be used.
    return wxFont(wxFontInfo(wxSize(0, height))
                      .FaceName(drawing::installedFace(face))
                      .Family(wxFONTFAMILY_ROMAN)
                      .Weight(numericWeight));
}
