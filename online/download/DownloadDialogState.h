#pragma once
// What the download dialog shares with the workers that report into it. The workers keep this
// alive, never the dialog: once the dialog's window is gone their progress goes nowhere and
// their waits end.

#include "hub/dialogs/SkinProgressCtrl.h"
#include "online/download/StopSignal.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class DownloadDialogState {
public:
    // The user pressed Cancel (or Escape): the local worker delivers nothing more.
    void cancel();
    bool cancelled() const { return m_cancelled.load(); }

    // The dialog's window is gone: a running transfer stops at its next progress report.
    void abort();
    bool abortRequested() const { return m_abort.raised(); }
    // Raised by abort (and by cancel): every wait of a worker reporting into the dialog ends.
    StopSignal& stop() { return m_abort; }

    // The bar the percentages go to; set by the dialog once it is made.
    void setProgressBar(const SkinProgressCtrl& bar);
    // From any thread. From a worker the call returns once the bar shows the value, or at once
    // when the bar (or the dialog) is gone.
    void setProgress(int percent);
    // Told every percentage handed in, on the thread that hands it in; set before workers start.
    void observeProgress(std::function<void(int)> observer) { m_observer = std::move(observer); }

private:
    std::atomic<bool> m_cancelled {false};
    StopSignal m_abort;
    std::mutex m_barMutex;
    std::optional<SkinProgressCtrl::PositionLink> m_bar;
    std::function<void(int)> m_observer;
};
