/*
 * Ties two check boxes of the chosen template to the integer fields the caller reads.
 */
#include "hub/dialogs/AgentOptionsDialog.h"

#include "resources/ResourceIds.h"

AgentOptionsDialog::AgentOptionsDialog(int templateId, wxWindow* parent)
    : TemplateDialog(templateId, parent) {
    bindCheckBox(resources::muteCheckBox, mute);
    bindCheckBox(resources::alwaysOnTopCheckBox, alwaysOnTop);
}
