#pragma once
// The toolkit's side of the older-installation offer: the question dialog and the modeless wait
// dialog, both without a parent (start-up asks before the main window exists) and kept above the splash.

#include "hub/app/OlderDatabaseOffer.h"
#include "hub/dialogs/TemplateDialog.h"

#include <wx/weakref.h>

class OlderDatabaseDialogs {
public:
    OlderDatabaseDialogs() = default;
    OlderDatabaseDialogs(const OlderDatabaseDialogs&) = delete;
    OlderDatabaseDialogs& operator=(const OlderDatabaseDialogs&) = delete;
    ~OlderDatabaseDialogs();

    // Hooks bound to this object, which must outlive their use.
    OlderDatabaseOffer::Hooks hooks();

    std::optional<OlderDatabaseOffer::Answer> ask();
    void showWait();
    void closeWait();

private:
    wxWeakRef<TemplateDialog> m_wait;
};
