#pragma once
// The downloader's local road: builds one package per row of WUBSTODOWNLOAD on this machine, hands
// each to the installer through <installation>\entemp.wbp, waits until it is taken, and closes the
// dialog when the queue is empty. Runs on its own thread and reports into the dialog's shared state.

#include "core/runtime/GlobalControl.h"
#include "online/download/DownloadDialogState.h"
#include "online/download/StopSignal.h"
#include "online/packages/PackageBuildSettings.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class LocalPackageWorker {
public:
    // Everything the worker reads, taken on the user-interface thread before it starts.
    struct Setup {
        // Folder of WUBSTODOWNLOAD and the server tables.
        std::string dataFolder;
        // The installer takes packages from here (<installPath>\entemp.wbp).
        std::string installPath;
        // Where the builder writes its package: <LocalServerDataPath>\UserID\.
        std::string packageFolder;
        PackageBuildSettings build;
    };

    // Starts the thread; throws std::system_error when it cannot be made.
    LocalPackageWorker(GlobalControl::WorkerLink toRoot, Setup setup,
                       std::shared_ptr<DownloadDialogState> dialog);
    LocalPackageWorker(const LocalPackageWorker&) = delete;
    LocalPackageWorker& operator=(const LocalPackageWorker&) = delete;
    // Stops the worker at its next wait and joins it; nothing more is delivered.
    ~LocalPackageWorker();

    // True while the worker still goes back to the queue, so a row added now will be built; false
    // once it has found the queue empty (or stopped), after which a new worker is needed.
    bool keepsReading();
    bool finished() const { return m_finished.load(); }

    // The first queued row, built: whether a package was built. The row is removed either way.
    bool onCreateWUBAtFactory(std::string& packagePath);

private:
    void localThreadProc();
    // false when the worker must end (cancelled or stopped).
    bool deliverPackage(const std::string& packagePath);
    bool cancelled() const;
    void reportCopyFailure(int errorNumber, const std::string& text) const;

    const GlobalControl::WorkerLink m_toRoot;
    const Setup m_setup;
    std::shared_ptr<DownloadDialogState> m_dialog;
    StopSignal m_stop;
    std::mutex m_queueMutex;
    bool m_reading {true};
    std::atomic<bool> m_finished {false};
    std::thread m_thread;
};
