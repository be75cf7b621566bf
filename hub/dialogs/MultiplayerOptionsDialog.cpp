/*
 * Exchanges the multiplayer options between public fields and the dialog's controls. The caller
 * fills the fields before showing the dialog and reads them after OK. The port text and send speed
 * are moved here, the check boxes through their bindings in the base class.
 */
#include "hub/dialogs/MultiplayerOptionsDialog.h"

#include "hub/dialogs/SkinMessageBox.h"
#include "hub/frame/HandlerEdge.h"

#include "resources/ResourceIds.h"

#include <wx/textctrl.h>

namespace {

wxTextCtrl* portEditOf(const wxWindow& dialog) {
    return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(resources::portEdit));
}

} // namespace

MultiplayerOptionsDialog::MultiplayerOptionsDialog(wxWindow* parent)
    : TemplateDialog(resources::multiplayerOptionsTemplate, parent) {
    bindCheckBox(resources::multiTryCheckBox, multiTry);
    bindCheckBox(resources::soundConnectCheckBox, soundConnect);
    m_sendSpeeds = std::make_unique<OptionsRadioGroup>(
        *this, std::vector<int> {resources::slowSendRadio, resources::fastSendRadio});
    // Reacts to edits of the port box only, as they happen and not at OK.
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { atHandlerEdge([this] { onPortChanged(); }); },
        resources::portEdit);
}

void MultiplayerOptionsDialog::onPortChanged() {
    SkinMessageBox::show(portNotice, "");
}

bool MultiplayerOptionsDialog::TransferDataToWindow() {
    if (wxTextCtrl* port = portEditOf(*this)) {
        // Filling the box is no change by the user: no notice.
        port->ChangeValue(wxString::FromUTF8(portText));
    }
    m_sendSpeeds->show(sendSpeed);
    return TemplateDialog::TransferDataToWindow();
}

bool MultiplayerOptionsDialog::TransferDataFromWindow() {
    // When the template has no port box, portText keeps what the caller put there.
    if (const wxTextCtrl* port = portEditOf(*this)) {
        portText = port->GetValue().utf8_string();
    }
    sendSpeed = m_sendSpeeds->choice();
    return TemplateDialog::TransferDataFromWindow();
}
