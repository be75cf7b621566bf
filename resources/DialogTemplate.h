#pragma once
// A dialog's layout as data: size and control rectangles in dialog units (converted to pixels
// from the dialog's font when it is built), control ids, texts and the dialog's font.

#include <string>
#include <vector>

namespace resources {

// Ids the framework gives the standard buttons, and the id of controls nobody addresses.
constexpr int idOk = 1;
constexpr int idCancel = 2;
constexpr int idStatic = -1;

enum class ControlKind {
    pushButton,
    defaultButton, // the button Enter presses
    checkBox,
    radioButton, // groupStart on the first of a group
    groupBox,
    label, // static text, left aligned (right aligned in a right-to-left dialog)
    centredLabel,
    picture, // a picture resource; text holds its id in decimal
    slider,
    edit,
    progressBar,
};

struct DialogControl {
    ControlKind kind {ControlKind::label};
    int id {idStatic};
    std::string text;
    int x {0};
    int y {0};
    int width {0};
    int height {0};
    bool groupStart {false};
};

struct DialogTemplate {
    int id {0};
    int width {0};
    int height {0};
    // Empty with hasCaption false: a popup without title bar.
    std::string caption;
    bool hasCaption {true};
    // A thin frame around a popup without caption.
    bool border {true};
    std::string fontFace {"MS Sans Serif"};
    int fontPoints {8};
    // Hebrew twins: the controls are given as for a left-to-right layout and mirrored.
    bool rightToLeft {false};
    std::vector<DialogControl> controls;

    const DialogControl* control(int controlId) const;
};

// The template of an id, or null when there is none.
const DialogTemplate* findDialogTemplate(int id);

} // namespace resources
