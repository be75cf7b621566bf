/*
 * Builds a skinned dialog with one picture button, placed and styled from a settings file. The
 * static show constructs no box itself: it passes a request for the skinned look to the platform's
 * message-box function and translates the answer.
 */
#include "hub/dialogs/SkinMessageBox.h"

#include "hub/dialogs/SkinSettings.h"
#include "hub/frame/HoverBitmapButton.h"
#include "resources/ResourceIds.h"

#include "core/settings/IniFile.h"
#include "platform/MessageBox.h"

SkinMessageBox::SkinMessageBox(wxWindow* parent, const std::string& text)
    : SkinnedDialog(resources::emptyPopupTemplate, parent) {
    // Must come first: the skin sets the client size that places the button, and its bitmap gives
    // setTransparency the shape.
    loadDefaultSkin();
    const wxSize client = GetClientSize();
    const IniFile settings(settingsFile);
    const double moveY = settings.readFloat("Params", "ButtonMoveY", 15.0);
    // A client of 300 × 200 with the default offset of 15 puts the button at (113, 115).
    m_accept = new HoverBitmapButton(
        this, acceptButtonId,
        wxPoint(client.GetWidth() / 2 - acceptButtonHalf, client.GetHeight() / 2 + static_cast<int>(moveY)),
        wxSize(acceptButtonSize, acceptButtonSize));
    m_accept->loadStateBitmap(acceptPicture, HoverBitmapButton::normalState);
    m_accept->loadStateBitmap(acceptOverPicture, HoverBitmapButton::hoverState);

    setTransparency(skin_settings::transColor(settings), true);

    m_fontName = settings.readString("Params", "FontName", "Arial");
    m_fontHeight = static_cast<int>(settings.readFloat("Params", "FontHeight", 24.0));
    createFont(m_fontName, m_fontHeight);
    if (!text.empty()) {
        setText(text);
    }
}

int SkinMessageBox::show(const std::string& text, const std::string& caption, bool suppress) {
    if (suppress) {
        return -1;
    }
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.look = platform::MessageBoxLook::skinned;
    // Every result other than Ok counts as cancel.
    return platform::messageBox(request) == platform::MessageBoxResult::Ok ? resources::idOk
                                                                           : resources::idCancel;
}
