/*
 * Cancelling and losing the window raise the same stop signal, but only cancelling sets the flag.
 */
#include "online/download/DownloadDialogState.h"

void DownloadDialogState::cancel() {
    m_cancelled = true;
    m_abort.raise();
}

void DownloadDialogState::abort() {
    m_abort.raise();
}

void DownloadDialogState::setProgressBar(const SkinProgressCtrl& bar) {
    const std::lock_guard lock(m_barMutex);
    m_bar = bar.positionLink();
}

void DownloadDialogState::setProgress(int percent) {
    if (m_observer) {
        m_observer(percent);
    }
    // The link is copied and the lock released before setPos, which may wait, so setProgressBar
    // never blocks behind a waiting worker.
    std::optional<SkinProgressCtrl::PositionLink> bar;
    {
        const std::lock_guard lock(m_barMutex);
        bar = m_bar;
    }
    if (bar && !m_abort.raised()) {
        bar->setPos(percent);
    }
}
