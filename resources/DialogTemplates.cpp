// The dialog templates of the application. Sizes and positions are dialog units of the
// template's font; Hebrew twins are laid out as their English originals and mirrored.

#include "resources/DialogTemplate.h"
#include "resources/OptionsDialogTemplates.h"
#include "resources/ResourceIds.h"

#include <map>

namespace resources {

namespace {

using K = ControlKind;

// One builder serves both languages, so a moved control moves in both; only the template id, the
// texts and the direction depend on the arguments.
DialogTemplate agentOptions(int id, bool hebrew) {
    DialogTemplate t;
    t.id = id;
    t.width = 186;
    t.height = 106;
    t.rightToLeft = hebrew;
    t.caption = hebrew ? "אפשרויות דמות" : "Agent Options";
    // Each entry lists kind, id, text, x, y, width, height and then groupStart, which stays false
    // where it is left out. A picture has no field of its own for its resource: the text "145" has
    // to match applicationPicture.
    t.controls = {
        {K::defaultButton, idOk, hebrew ? "אישור" : "OK", 129, 7, 50, 14},
        {K::pushButton, idCancel, hebrew ? "ביטול" : "Cancel", 129, 24, 50, 14},
        {K::groupBox, idStatic, hebrew ? "אינטראקציה" : "Interact", 7, 7, 112, 44},
        {K::checkBox, muteCheckBox, hebrew ? "&השתק" : "&Mute", 15, 20, 96, 10, true},
        {K::checkBox, alwaysOnTopCheckBox, hebrew ? "&תמיד מעל כל החלונות" : "&Always On Top", 15, 34, 96,
         10},
        {K::groupBox, idStatic, hebrew ? "הפעלה" : "Operate", 7, 55, 112, 44},
        {K::label, idStatic, hebrew ? "סיבוב: Ctrl+עכבר" : "Rotate: Ctrl+Mouse", 15, 69, 98, 9},
        {K::label, idStatic, hebrew ? "זום: מקשי החצים" : "Zoom: Arrow Keys", 15, 83, 98, 9},
        {K::picture, idStatic, "145", 138, 62, 32, 32},
    };
    return t;
}

// The HTML dialogs: the page fills the client area above a strip that holds the buttons.
DialogTemplate banner() {
    DialogTemplate t;
    t.id = bannerTemplate;
    t.width = 335;
    t.height = 102;
    t.caption = "Message";
    // The button takes 84 to 98 of the 102 units of height and the check box 86 to 96, so both
    // share one centre line and the page has to end above 84.
    t.controls = {
        {K::checkBox, dontAskAgainCheckBox, "Don't show me this message again", 7, 86, 200, 10},
        {K::defaultButton, idOk, "OK", 278, 84, 50, 14},
    };
    return t;
}

DialogTemplate seriesComplete() {
    DialogTemplate t;
    t.id = seriesCompleteTemplate;
    t.width = 430;
    t.height = 220;
    t.caption = "Series Complete";
    // The button is centred: 190 plus half of its 50 is 215, half of the width of 430. A new width
    // needs a new x.
    t.controls = {{K::defaultButton, idOk, "OK", 190, 202, 50, 14}};
    return t;
}

DialogTemplate starterHelp(int id, bool hebrew) {
    DialogTemplate t;
    t.id = id;
    t.width = 222;
    t.height = 164;
    t.rightToLeft = hebrew;
    t.caption = hebrew ? "עזרה למתחילים" : "Starter Help";
    // Centred like the button of the series dialog: 86 + 25 = 111, half of 222.
    t.controls = {{K::defaultButton, idOk, hebrew ? "אישור" : "OK", 86, 145, 50, 14}};
    return t;
}

DialogTemplate mpStarterHelp(int id, bool hebrew) {
    DialogTemplate t;
    t.id = id;
    t.width = 503;
    t.height = hebrew ? 308 : 301;
    t.rightToLeft = hebrew;
    t.caption = hebrew ? "עזרה למתחילים" : "Starter Help";
    // Ticking the box shows the screen again next time; the label says so in both languages.
    const int row = t.height - 20;
    // Both controls hang from the bottom edge, so the taller Hebrew dialog moves them down with
    // it: row is 288 there and 281 in English. The two extra units centre the 10 unit check box on
    // the 14 unit button.
    t.controls = {
        {K::checkBox, dontAskAgainCheckBox, hebrew ? "הצג לי שוב את מסך העזרה הזה" : "Show this screen again",
         7, row + 2, 200, 10},
        {K::defaultButton, idOk, hebrew ? "אישור" : "OK", 446, row, 50, 14},
    };
    return t;
}

DialogTemplate otherDeduDbFound() {
    DialogTemplate t;
    t.id = otherDeduDbFoundTemplate;
    t.width = 250;
    t.height = 110;
    t.hasCaption = false;
    t.fontFace = "Aharoni";
    t.fontPoints = 10;
    t.rightToLeft = true;
    // The answers use the standard ids: yes is idOk and also the default button, no is idCancel.
    t.controls = {
        {K::picture, idStatic, "145", 7, 7, 32, 32},
        {K::label, idStatic, "במחשב נמצא אוסף קודם של הדמויות שלך.\nהאם להעביר את כולן לאלבום החדש עכשיו?",
         46, 10, 197, 40},
        {K::defaultButton, idOk, "כן, עכשיו", 46, 60, 70, 16},
        {K::pushButton, idCancel, "לא, תודה", 124, 60, 70, 16},
        {K::checkBox, dontAskAgainCheckBox, "אל תשאל אותי שוב", 46, 88, 150, 10},
    };
    return t;
}

// No control here has an id of its own and there is no button, so control() finds nothing in this
// template and the user cannot answer it.
DialogTemplate olderDatabaseWait() {
    DialogTemplate t;
    t.id = olderDatabaseWaitTemplate;
    t.width = 200;
    t.height = 46;
    t.hasCaption = false;
    t.fontFace = "Aharoni";
    t.fontPoints = 10;
    t.rightToLeft = true;
    t.controls = {
        {K::picture, idStatic, "131", 7, 7, 32, 32},
        {K::label, idStatic, "הדמויות שלך מועברות עכשיו לאלבום החדש.\nנא להמתין...", 46, 10, 147, 28},
    };
    return t;
}

// The control list stays empty; whatever the popup shows has to be put there by the code that
// opens it.
DialogTemplate emptyPopup() {
    DialogTemplate t;
    t.id = emptyPopupTemplate;
    t.width = 220;
    t.height = 126;
    t.hasCaption = false;
    t.border = false;
    return t;
}

// The account sign-up dialog: its skin places the close button and the page and sizes it.
DialogTemplate registration() {
    DialogTemplate t;
    t.id = registrationTemplate;
    t.width = 446;
    t.height = 273;
    t.hasCaption = false;
    t.border = false;
    return t;
}

// The package download dialog; its skin moves the controls and sizes the window.
DialogTemplate downloader() {
    DialogTemplate t;
    t.id = downloaderTemplate;
    t.width = 240;
    t.height = 192;
    t.hasCaption = false;
    t.border = false;
    // The ids 1020 and 1021 also belong to dontAskAgainCheckBox and alwaysOnTopCheckBox. Control
    // ids need to be unique only within one template, so look them up through the right one.
    t.controls = {
        {K::progressBar, downloadProgressBar, "Progress1", 7, 171, 155, 14},
        {K::pushButton, downloadCancelButton, "Cancel", 183, 171, 50, 14},
        {K::pushButton, downloadMinimizeButton, "_", 220, 7, 13, 10},
    };
    return t;
}

// The map is built on the first call and is const afterwards, so pointers to its entries stay
// valid until the program ends. A new builder in this file has to be added to the list below, or
// findDialogTemplate does not know it.
const std::map<int, DialogTemplate>& allTemplates() {
    static const std::map<int, DialogTemplate> templates = [] {
        std::map<int, DialogTemplate> all;
        // Taken by value because the elements of a braced list are const: the move below then
        // empties the copy and not the list.
        for (DialogTemplate t :
             {agentOptions(agentOptionsTemplate, false), agentOptions(agentOptionsHebrewTemplate, true),
              banner(), seriesComplete(), starterHelp(starterHelpTemplate, false),
              starterHelp(starterHelpHebrewTemplate, true), mpStarterHelp(mpStarterHelpTemplate, false),
              mpStarterHelp(mpStarterHelpHebrewTemplate, true), otherDeduDbFound(), olderDatabaseWait(),
              emptyPopup(), downloader(), registration()}) {
            // emplace keeps the entry that is already there, so of two templates with the same id
            // the later one would be dropped silently.
            all.emplace(t.id, std::move(t));
        }
        // The returned vector lives until the loop ends and its elements are not const, so they
        // can be moved out by reference.
        for (DialogTemplate& t : optionsDialogTemplates()) {
            all.emplace(t.id, std::move(t));
        }
        return all;
    }();
    return templates;
}

} // namespace

// The result points into the shared map: callers must not delete it and may keep it.
const DialogTemplate* findDialogTemplate(int id) {
    const auto& all = allTemplates();
    const auto found = all.find(id);
    return found != all.end() ? &found->second : nullptr;
}

} // namespace resources
