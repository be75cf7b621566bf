#include "hub/dialogs/AgentOptionsDialog.h"

#include "resources/ResourceIds.h"

#include <wx/checkbox.h>

AgentOptionsDialog::AgentOptionsDialog(int templateId, wxWindow* parent)
    : TemplateDialog(templateId, parent) {}

bool AgentOptionsDialog::TransferDataToWindow() {
    if (wxCheckBox* box = checkBox(resources::muteCheckBox)) {
        box->SetValue(mute != 0);
    }
    if (wxCheckBox* box = checkBox(resources::alwaysOnTopCheckBox)) {
        box->SetValue(alwaysOnTop != 0);
    }
    return TemplateDialog::TransferDataToWindow();
}

bool AgentOptionsDialog::TransferDataFromWindow() {
    if (const wxCheckBox* box = checkBox(resources::muteCheckBox)) {
        mute = box->GetValue() ? 1 : 0;
    }
    if (const wxCheckBox* box = checkBox(resources::alwaysOnTopCheckBox)) {
        alwaysOnTop = box->GetValue() ? 1 : 0;
    }
    return TemplateDialog::TransferDataFromWindow();
}
