/*
 * Supplies the offer's hooks with real windows: a modal question and a modeless wait dialog. The
 * hooks capture this object, and the one wait dialog is held through a weak reference that turns
 * null when the toolkit destroys the window. Closing can be repeated, so both the destructor and a
 * new show start with it.
 */
#include "hub/app/OlderDatabaseDialogs.h"

#include "hub/dialogs/COtherDeduDbFound.h"

#include "core/settings/Log.h"
#include "resources/ResourceIds.h"

#include <wx/app.h>

#include <exception>

OlderDatabaseDialogs::~OlderDatabaseDialogs() {
    closeWait();
}

OlderDatabaseOffer::Hooks OlderDatabaseDialogs::hooks() {
    OlderDatabaseOffer::Hooks h;
    h.ask = [this] { return ask(); };
    h.showWait = [this] { showWait(); };
    h.closeWait = [this] { closeWait(); };
    return h;
}

std::optional<OlderDatabaseOffer::Answer> OlderDatabaseDialogs::ask() {
    try {
        COtherDeduDbFound dialog(nullptr);
        // The splash stays above ordinary windows while start-up runs.
        dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxSTAY_ON_TOP);
        dialog.CentreOnScreen();
        OlderDatabaseOffer::Answer answer;
        answer.result = dialog.ShowModal();
        answer.dontAskAgain = dialog.dontAskAgain;
        return answer;
    } catch (const std::exception& error) {
        // A failure here becomes an empty answer, which the offer reports as a dialog that could
        // not be created.
        logError(std::string("COtherDeduDbFound: ") + error.what());
        return std::nullopt;
    }
}

void OlderDatabaseDialogs::showWait() {
    closeWait();
    auto* wait = new TemplateDialog(resources::olderDatabaseWaitTemplate, nullptr, wxSTAY_ON_TOP);
    m_wait = wait;
    wait->CentreOnScreen();
    wait->Show();
    wait->Update();
    // The move blocks the loop: the dialog paints before it starts.
    wxYield();
}

void OlderDatabaseDialogs::closeWait() {
    if (m_wait) {
        // Destroy puts off the deletion of a top-level window, so the reference is cleared at once
        // to keep a second call from reaching the same dialog.
        m_wait->Destroy();
        m_wait = nullptr;
    }
}
