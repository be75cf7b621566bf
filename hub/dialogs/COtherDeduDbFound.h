#pragma once
// The question whether a collection found from an earlier installation moves into the album now:
// yes (1) or no (2), and a box not to be asked again.

#include "hub/dialogs/TemplateDialog.h"

class COtherDeduDbFound : public TemplateDialog {
public:
    explicit COtherDeduDbFound(wxWindow* parent);

    // The "do not ask me again" box after the run, 0 or 1.
    int dontAskAgain {0};

protected:
    // "No, thank you" also keeps the box's state: the caller reads it after either answer.
    void onCancel() override;
};
