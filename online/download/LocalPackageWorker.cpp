/*
 * Runs the build queue on a thread of its own. localThreadProc alternates between
 * onCreateWUBAtFactory, which builds the first queued row and removes it, and deliverPackage,
 * which copies the result to the installer's file under the PackageSlot and waits until it is
 * gone. The loop ends on an empty queue, a package that was not built, a cancel, a stop or an
 * exception. m_queueMutex guards m_reading, the flag by which other code learns whether this
 * worker will still look at the queue.
 */
#include "online/download/LocalPackageWorker.h"

#include "core/events/OnlineEvents.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "online/download/DownloaderPages.h"
#include "online/download/PackageSlot.h"
#include "online/packages/WubPackageBuilder.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace Queue = db::WUBSTODOWNLOAD;

} // namespace

// m_thread is declared last in the class, so the stop signal, the mutex and the flags exist before
// the new thread touches them. Keep it last when adding members.
LocalPackageWorker::LocalPackageWorker(GlobalControl::WorkerLink toRoot, Setup setup,
                                       std::shared_ptr<DownloadDialogState> dialog)
    : m_toRoot(std::move(toRoot)), m_setup(std::move(setup)), m_dialog(std::move(dialog)),
      m_thread([this] { localThreadProc(); }) {}

LocalPackageWorker::~LocalPackageWorker() {
    // The stop must be raised before the join, otherwise the join could last as long as the
    // installer takes over a delivered file.
    m_stop.raise();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool LocalPackageWorker::keepsReading() {
    const std::lock_guard lock(m_queueMutex);
    return m_reading;
}

bool LocalPackageWorker::cancelled() const {
    return m_dialog->cancelled();
}

void LocalPackageWorker::localThreadProc() {
    const platform::MessageBoxStop boxStop(m_stop.flag());
    bool closeDialog = true;
    try {
        for (;;) {
            // Rows not yet built stay queued for the next request when the user cancels.
            if (cancelled() || m_stop.raised()) {
                closeDialog = false;
                break;
            }
            std::string packagePath;
            // An empty queue and a failed build both answer false; closeDialog is still true then,
            // so the dialog is asked to close.
            if (!onCreateWUBAtFactory(packagePath)) {
                break;
            }
            if (!deliverPackage(packagePath)) {
                closeDialog = false;
                break;
            }
        }
    } catch (const Exception& error) {
        logError("Downloader: local download ended: " + error.text());
    } catch (const std::exception& error) {
        logError(std::string("Downloader: local download ended: ") + error.what());
    }
    {
        // Reached after the caught exceptions too, so keepsReading() cannot go on answering true
        // for a worker that has left its loop.
        const std::lock_guard lock(m_queueMutex);
        m_reading = false;
    }
    if (closeDialog && !m_stop.raised()) {
        m_toRoot.post(std::make_unique<CloseDownloaderDlgEv>());
    }
    m_finished = true;
}

bool LocalPackageWorker::onCreateWUBAtFactory(std::string& packagePath) {
    std::string rowId;
    std::string typeId;
    {
        // Decided under the lock the downloader takes before it relies on this worker, so a row
        // queued while the worker finds the queue empty always gets a worker.
        const std::lock_guard lock(m_queueMutex);
        DbTable queue(Queue::TABLE, m_setup.dataFolder);
        queue.selectWhere("", "");
        if (!queue.fetchNext()) {
            m_reading = false;
            return false;
        }
        rowId = queue.getField(Queue::ID);
        typeId = queue.getField(Queue::TYPEID);
    }

    // A copy, since m_setup is const and the progress callback has to be added. The lock is
    // already released here, so keepsReading() need not wait for a whole build.
    PackageBuildSettings settings = m_setup.build;
    settings.progress = [this](int percent) { m_dialog->setProgress(percent); };
    WubPackageBuilder builder(std::move(settings));
    std::string errorText;
    const bool built = builder.buildWubPackage(typeId, m_setup.packageFolder, errorText);

    // Ids repeat once rows have gone: only the first row of this id is the one just built.
    DbTable queue(Queue::TABLE, m_setup.dataFolder);
    queue.setFilter(Queue::ID, rowId);
    // Removed whether or not the build succeeded; a row that cannot be built would otherwise be
    // first again for the next worker. An exception from the builder skips this and leaves the row
    // queued.
    queue.deleteFirstMatching();

    packagePath = m_setup.packageFolder + WubPackageBuilder::packageName;
    return built;
}

bool LocalPackageWorker::deliverPackage(const std::string& packagePath) {
    if (cancelled()) {
        return false;
    }
    const auto isCancelled = [this] { return cancelled(); };
    // The slot lives until this function returns, so it covers the copy, the message to the
    // installer and the wait for the file to go.
    const std::optional<PackageSlot> slot = PackageSlot::acquire(m_stop, isCancelled);
    if (!slot) {
        return false;
    }
    const std::string target = downloader_pages::packageTarget(m_setup.installPath);
    std::error_code error;
    std::filesystem::copy_file(platform::fs::resolvePath(packagePath), platform::fs::resolvePath(target),
                               std::filesystem::copy_options::overwrite_existing, error);
    m_dialog->setProgress(75);
    if (error) {
        if (cancelled()) {
            return false;
        }
        // A failed copy costs only this package: the user is told, and true sends the loop on to
        // the next row. After a cancel no box is shown.
        reportCopyFailure(error.value(), error.message());
        return true;
    }
    // Posted only after the copy has ended without error, so the installer is never pointed at a
    // half-written file.
    m_toRoot.post(std::make_unique<RemoteExchangeDeduEv>(target));
    m_dialog->setProgress(100);
    switch (PackageSlot::waitUntilGone(target, m_stop, isCancelled)) {
    case PackageSlot::Wait::gone:
        return true;
    case PackageSlot::Wait::timedOut:
        PackageSlot::dropUntaken(target);
        return true;
    case PackageSlot::Wait::stopped:
        break;
    }
    return false;
}

void LocalPackageWorker::reportCopyFailure(int errorNumber, const std::string& text) const {
    if (!text.empty()) {
        platform::messageBox(text, "Error", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Information);
        return;
    }
    char message[96];
    // Used when the system has no text for the error; number 5 shows as 0x00000005.
    std::snprintf(message, sizeof message, "Download failed.  Error = 0x%08lX\n\nNo message available.",
                  static_cast<unsigned long>(errorNumber));
    platform::messageBox(message, "", platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None);
}
