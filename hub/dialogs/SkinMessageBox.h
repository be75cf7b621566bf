#pragma once
// The hub's message box: the default dialog skin, a white text and one picture button that
// accepts. Shown through the program's one message-box function, so tests can answer it.

#include "hub/dialogs/SkinnedDialog.h"

#include <string>

class HoverBitmapButton;

class SkinMessageBox : public SkinnedDialog {
public:
    static constexpr const char* acceptPicture = "Skin/Accept.bmp";
    static constexpr const char* acceptOverPicture = "Skin/Accept_over.bmp";
    static constexpr const char* settingsFile = "Skin/SkinDialog.ini";
    static constexpr int acceptButtonId = 1;
    static constexpr int acceptButtonSize = 75;
    // The button's left edge lies this far left of the client's centre.
    static constexpr int acceptButtonHalf = 37;

    // The box with its skin, button, see-through colour and font, not shown; text may be empty.
    explicit SkinMessageBox(wxWindow* parent, const std::string& text = "");

    // -1 at once, showing nothing, when suppress is set. Otherwise asks the message-box function
    // with a skinned box: 1 when it was accepted, 2 otherwise. The box has no title bar, so the
    // caption is not shown.
    static int show(const std::string& text, const std::string& caption, bool suppress = false);

    HoverBitmapButton* acceptButton() const { return m_accept; }
    const std::string& fontName() const { return m_fontName; }
    int fontHeight() const { return m_fontHeight; }

private:
    HoverBitmapButton* m_accept {nullptr}; // a child window: the dialog owns it
    std::string m_fontName;
    int m_fontHeight {0};
};
