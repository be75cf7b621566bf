/*
 * Binds the tick box to its field and transfers it on cancel too, before the base class's cancel
 * handling.
 */
#include "hub/dialogs/COtherDeduDbFound.h"

#include "resources/ResourceIds.h"

COtherDeduDbFound::COtherDeduDbFound(wxWindow* parent)
    : TemplateDialog(resources::otherDeduDbFoundTemplate, parent) {
    bindCheckBox(resources::dontAskAgainCheckBox, dontAskAgain);
}

void COtherDeduDbFound::onCancel() {
    TransferDataFromWindow();
    TemplateDialog::onCancel();
}
