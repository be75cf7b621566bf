#include "hub/dialogs/COtherDeduDbFound.h"

#include "resources/ResourceIds.h"

#include <wx/checkbox.h>

COtherDeduDbFound::COtherDeduDbFound(wxWindow* parent)
    : TemplateDialog(resources::otherDeduDbFoundTemplate, parent) {}

bool COtherDeduDbFound::TransferDataToWindow() {
    if (wxCheckBox* box = checkBox(resources::dontAskAgainCheckBox)) {
        box->SetValue(dontAskAgain != 0);
    }
    return TemplateDialog::TransferDataToWindow();
}

bool COtherDeduDbFound::TransferDataFromWindow() {
    if (const wxCheckBox* box = checkBox(resources::dontAskAgainCheckBox)) {
        dontAskAgain = box->GetValue() ? 1 : 0;
    }
    return TemplateDialog::TransferDataFromWindow();
}

void COtherDeduDbFound::onCancel() {
    TransferDataFromWindow();
    TemplateDialog::onCancel();
}
