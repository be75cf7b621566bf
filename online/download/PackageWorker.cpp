/*
 * Carries one package from the site to the installer on its own thread. run first ends the
 * previous worker, then takes the PackageSlot, downloads into the target file, posts the event
 * that names it and waits for the file to disappear. The dialog's shared state carries progress
 * out and the abort request in.
 */
#include "online/download/PackageWorker.h"

#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "online/download/DownloaderPages.h"
#include "online/download/PackageSlot.h"
#include "platform/MessageBox.h"
#include "platform/net/DownloadToFile.h"

// The previous worker moves into the thread's closure, so its join happens there and not in the
// caller. The thread starts last, once the other members are ready.
PackageWorker::PackageWorker(GlobalControl::WorkerLink toRoot, Job job,
                             std::shared_ptr<DownloadDialogState> dialog,
                             std::unique_ptr<PackageWorker> previous)
    : m_toRoot(std::move(toRoot)), m_job(std::move(job)), m_dialog(std::move(dialog)),
      m_thread([this, before = std::move(previous)]() mutable { run(std::move(before)); }) {}

PackageWorker::~PackageWorker() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PackageWorker::run(std::unique_ptr<PackageWorker> previous) {
    // Its destructor joins without raising an abort, so an earlier package is finished, installer
    // wait included, before this one starts.
    previous.reset();
    const platform::MessageBoxStop boxStop(m_dialog->stop().flag());
    std::optional<PackageSlot> slot = PackageSlot::acquire(m_dialog->stop());
    if (!slot) {
        // Set by hand on each way out, because DownloaderWnd ignores a repeated page only while
        // the worker for that id is unfinished; after a failed transfer a reload starts it again.
        m_finished = true;
        return;
    }
    if (traceEnabled()) {
        traceLine("DownloaderWnd start download. Url: " + m_job.url);
    }
    DownloadDialogState& dialog = *m_dialog;
    const platform::net::DownloadResult result = platform::net::downloadToFile(
        m_job.url, m_job.targetPath, [&dialog](std::uint64_t received, std::uint64_t total) {
            // Looked at on each progress call, so an abort takes effect when the transfer next
            // reports.
            if (dialog.abortRequested()) {
                return platform::net::ProgressAnswer::Abort;
            }
            dialog.setProgress(downloader_pages::percentOf(received, total));
            return platform::net::ProgressAnswer::Continue;
        });
    if (result.aborted()) {
        m_finished = true;
        return;
    }
    if (!result.succeeded()) {
        logError("DownloaderWnd download failed: " + m_job.url + " " + result.detail);
        platform::messageBox(m_job.problemText, "", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::None);
        m_finished = true;
        return;
    }
    m_toRoot.post(std::make_unique<RemoteExchangeDeduEv>(m_job.targetPath));
    if (traceEnabled()) {
        traceLine("DownloaderWnd end download. file: " + m_job.targetPath);
    }
    // The slot stays held until the installer has taken the file.
    if (PackageSlot::waitUntilGone(m_job.targetPath, m_dialog->stop()) == PackageSlot::Wait::timedOut) {
        // Only a timeout deletes the file. After a stop it stays, since the posted event still
        // names it.
        PackageSlot::dropUntaken(m_job.targetPath);
    }
    m_finished = true;
}
