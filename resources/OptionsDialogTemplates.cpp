/*
 * Builds the options dialog for both languages with one function and the Hebrew network options
 * with another. The options dialog is stacked from top to bottom: each group starts below the end
 * of the one above, and the last one gives the dialog its height. The finished templates are
 * returned by value, so the caller owns them and may move them out.
 */
#include "resources/OptionsDialogTemplates.h"

#include "resources/ResourceIds.h"

namespace resources {

namespace {

using K = ControlKind;

// Skin size and the arena's volumes; the Hebrew twin has no 1152 x 864 choice and leads to the
// multiplayer options instead.
DialogTemplate options(int id, bool hebrew) {
    DialogTemplate t;
    t.id = id;
    t.width = 236;
    t.rightToLeft = hebrew;
    t.caption = hebrew ? "אפשרויות" : "Options";
    const int skinGroupHeight = hebrew ? 42 : 54;
    // The volumes start 6 units below the skin group, which itself starts at 7: at 7 + 54 + 6 = 67
    // in English and at 7 + 42 + 6 = 55 in Hebrew.
    const int volumesTop = 7 + skinGroupHeight + 6;
    t.controls = {
        {K::defaultButton, idOk, hebrew ? "אישור" : "OK", 179, 7, 50, 14},
        {K::pushButton, idCancel, hebrew ? "ביטול" : "Cancel", 179, 24, 50, 14},
        {K::groupBox, idStatic, hebrew ? "גודל התצוגה" : "Skin Size", 7, 7, 164, skinGroupHeight},
        {K::radioButton, skinSize800Radio, "&800 x 600", 15, 20, 100, 10, true},
        {K::radioButton, skinSize1024Radio, "&1024 x 768", 15, 33, 100, 10},
    };
    // Added before anything else follows, so that it stays in the radio group that the 800 x 600
    // button starts.
    if (!hebrew) {
        t.controls.push_back({K::radioButton, skinSize1152Radio, "&1152 x 864", 15, 46, 100, 10});
    }
    t.controls.insert(
        t.controls.end(),
        {
            {K::groupBox, idStatic, "WUBNova War ", 7, volumesTop, 164, 56},
            {K::label, idStatic, hebrew ? "&עוצמת המוזיקה" : "&Music Volume", 15, volumesTop + 16, 66, 9},
            {K::slider, musicVolumeSlider, "", 84, volumesTop + 12, 80, 16},
            {K::label, idStatic, hebrew ? "&עוצמת האפקטים" : "&Sound FX Volume", 15, volumesTop + 36, 66, 9},
            {K::slider, effectsVolumeSlider, "", 84, volumesTop + 32, 80, 16},
        });
    // From here bottom is the lower edge of the last group: 123 in English. In Hebrew it is 111 at
    // first, then 117 + 34 = 151 with the network group.
    int bottom = volumesTop + 56;
    if (hebrew) {
        const int networkTop = bottom + 6;
        t.controls.push_back({K::groupBox, idStatic, "קרבות ברשת", 7, networkTop, 164, 34});
        t.controls.push_back(
            {K::pushButton, multiplayerOptionsButton, "שינוי...", 15, networkTop + 13, 60, 14});
        bottom = networkTop + 34;
    }
    // A margin of 7 units makes the dialog 130 high in English and 158 in Hebrew.
    t.height = bottom + 7;
    return t;
}

// The network options of a multiplayer battle, Hebrew only.
DialogTemplate multiplayerOptions() {
    DialogTemplate t;
    t.id = multiplayerOptionsTemplate;
    t.width = 236;
    t.height = 112;
    t.rightToLeft = true;
    t.caption = "אפשרויות משחק ברשת";
    // Only the slow button carries groupStart, which puts both send speeds into one group. The
    // port field starts empty.
    t.controls = {
        {K::defaultButton, idOk, "אישור", 179, 7, 50, 14},
        {K::pushButton, idCancel, "ביטול", 179, 24, 50, 14},
        {K::label, idStatic, "&פורט:", 7, 9, 40, 9},
        {K::edit, portEdit, "", 50, 7, 60, 13},
        {K::checkBox, multiTryCheckBox, "נסה שוב להתחבר לצ'אט (לחיבור בעייתי)", 7, 27, 164, 10},
        {K::checkBox, soundConnectCheckBox, "הודעה קולית על הודעה פרטית", 7, 41, 164, 10},
        {K::groupBox, idStatic, "מהירות השליחה", 7, 57, 164, 48},
        {K::radioButton, slowSendRadio, "מודם או חיבור איטי", 15, 71, 148, 10, true},
        {K::radioButton, fastSendRadio, "חיבור מהיר", 15, 86, 148, 10},
    };
    return t;
}

} // namespace

std::vector<DialogTemplate> optionsDialogTemplates() {
    return {options(optionsTemplate, false), options(optionsHebrewTemplate, true), multiplayerOptions()};
}

} // namespace resources
