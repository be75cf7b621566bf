/*
 * Answers a message-box request on whichever thread asks. On the main thread the request goes to
 * the skinned box or to a wxWidgets dialog, and the button pressed is mapped back to a platform
 * result. On another thread it is queued to the main thread, where the same function runs again,
 * while the caller polls a future for the answer.
 */
#include "hub/dialogs/MessageBoxDialogs.h"

#include "hub/dialogs/SkinMessageBox.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <chrono>
#include <future>
#include <memory>

namespace {

// Over the main window when there is one on screen.
platform::MessageBoxResult showSkinnedBox(const std::string& text) {
    wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    SkinMessageBox box(top != nullptr && top->IsShown() ? top : nullptr, text);
    box.CentreOnParent();
    // Any result but the accept button's counts as Cancel.
    return box.ShowModal() == SkinMessageBox::acceptButtonId ? platform::MessageBoxResult::Ok
                                                             : platform::MessageBoxResult::Cancel;
}

// Windows belong to the user-interface thread: a worker's box is shown there while the worker
// waits for the answer, or gives up with the default one when its stop flag is raised or the
// application goes away before the box could be shown.
platform::MessageBoxResult showForWorker(const platform::MessageBoxRequest& request) {
    if (wxTheApp == nullptr) {
        return platform::defaultAnswer(request.buttons);
    }
    // Shared, because the worker may give up and return while the queued call still holds the
    // promise: a late answer is then set on a live object and simply goes unread.
    auto answer = std::make_shared<std::promise<platform::MessageBoxResult>>();
    std::future<platform::MessageBoxResult> answered = answer->get_future();
    // Captures a copy of the request, since the caller's own may be gone by the time the call
    // runs.
    wxTheApp->CallAfter([answer, request] { answer->set_value(showMessageBoxDialog(request)); });
    using namespace std::chrono_literals;
    // Waiting in slices of 100 ms lets the loop look at the stop flag and the application again
    // between them.
    while (answered.wait_for(100ms) != std::future_status::ready) {
        if (platform::MessageBoxStop::raised() || wxTheApp == nullptr) {
            return platform::defaultAnswer(request.buttons);
        }
    }
    try {
        return answered.get();
    } catch (const std::future_error&) {
        // The queued call was dropped unrun.
        return platform::defaultAnswer(request.buttons);
    }
}

} // namespace

platform::MessageBoxResult showMessageBoxDialog(const platform::MessageBoxRequest& request) {
    using platform::MessageBoxButtons;
    using platform::MessageBoxResult;
    if (!wxThread::IsMain()) {
        return showForWorker(request);
    }
    // The skinned box receives the text alone: the request's caption, icon and button set play no
    // part, and the answer is Ok or Cancel.
    if (request.look == platform::MessageBoxLook::skinned) {
        return showSkinnedBox(request.text);
    }
    long style = wxCENTRE;
    switch (request.buttons) {
    case MessageBoxButtons::Ok:
        style |= wxOK;
        break;
    case MessageBoxButtons::OkCancel:
        style |= wxOK | wxCANCEL;
        break;
    case MessageBoxButtons::YesNo:
        style |= wxYES_NO;
        break;
    case MessageBoxButtons::YesNoCancel:
        style |= wxYES_NO | wxCANCEL;
        break;
    case MessageBoxButtons::AbortRetryIgnore:
    case MessageBoxButtons::RetryCancel:
        // No such button set in the toolkit: the box asks with the answers it has.
        break;
    }
    if (request.buttons == MessageBoxButtons::AbortRetryIgnore ||
        request.buttons == MessageBoxButtons::RetryCancel) {
        wxMessageDialog dialog(nullptr, wxString::FromUTF8(request.text), wxString::FromUTF8(request.caption),
                               wxYES_NO | wxCANCEL | wxICON_ERROR);
        const bool abortRetry = request.buttons == MessageBoxButtons::AbortRetryIgnore;
        // Yes, No and Cancel stand in by position for Abort, Retry and Ignore. For RetryCancel,
        // Yes reads "Retry" and the other two both read "Cancel" and give that answer.
        dialog.SetYesNoCancelLabels(abortRetry ? "Abort" : "Retry", abortRetry ? "Retry" : "Cancel",
                                    abortRetry ? "Ignore" : "Cancel");
        switch (dialog.ShowModal()) {
        case wxID_YES:
            return abortRetry ? MessageBoxResult::Abort : MessageBoxResult::Retry;
        case wxID_NO:
            return abortRetry ? MessageBoxResult::Retry : MessageBoxResult::Cancel;
        default:
            return abortRetry ? MessageBoxResult::Ignore : MessageBoxResult::Cancel;
        }
    }
    switch (request.icon) {
    case platform::MessageBoxIcon::Error:
        style |= wxICON_ERROR;
        break;
    case platform::MessageBoxIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case platform::MessageBoxIcon::Question:
        style |= wxICON_QUESTION;
        break;
    default:
        break;
    }
    // wxMessageBox returns wxYES, wxNO, wxCANCEL or wxOK, not the wxID_ values that ShowModal
    // gives above.
    switch (wxMessageBox(wxString::FromUTF8(request.text), wxString::FromUTF8(request.caption), style)) {
    case wxCANCEL:
        return MessageBoxResult::Cancel;
    case wxYES:
        return MessageBoxResult::Yes;
    case wxNO:
        return MessageBoxResult::No;
    default:
        return MessageBoxResult::Ok;
    }
}
