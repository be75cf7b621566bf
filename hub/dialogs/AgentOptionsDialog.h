#pragma once
// Whether a desktop character is muted and stays above other windows: two check boxes the caller
// sets before the modal run and reads after it.

#include "hub/dialogs/TemplateDialog.h"

class AgentOptionsDialog : public TemplateDialog {
public:
    // templateId: the English or the Hebrew template, as the caller's language asks.
    AgentOptionsDialog(int templateId, wxWindow* parent);

    // Check states, 0 or 1; OK takes them from the boxes, Cancel leaves them as they were set.
    int mute {0};
    int alwaysOnTop {0};
};
