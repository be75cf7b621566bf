#pragma once
// The download dialog's package worker: fetches one package file from the user's folder on the
// site into <installation>\entemp.wbp and hands it to the installer. It works on copies and on the
// dialog's shared state only, so the dialog may go while it runs.

#include "core/runtime/GlobalControl.h"
#include "online/download/DownloadDialogState.h"

#include <memory>
#include <string>
#include <thread>

class PackageWorker {
public:
    struct Job {
        std::string downloadId;
        std::string url;
        std::string targetPath;
        // The text of "DOWNLOADPROBLEM" in the current language, shown when the transfer fails.
        std::string problemText;
    };

    // Starts the worker. A previous worker of the same dialog is ended first on the new worker's
    // thread, so one package travels at a time and the caller never waits.
    PackageWorker(GlobalControl::WorkerLink toRoot, Job job, std::shared_ptr<DownloadDialogState> dialog,
                  std::unique_ptr<PackageWorker> previous);
    PackageWorker(const PackageWorker&) = delete;
    PackageWorker& operator=(const PackageWorker&) = delete;
    // Waits for the thread. Whoever drops a worker whose transfer must stop raises the dialog's
    // abort first.
    ~PackageWorker();

    const std::string& downloadId() const { return m_job.downloadId; }
    bool finished() const { return m_finished.load(); }

private:
    void run(std::unique_ptr<PackageWorker> previous);

    const GlobalControl::WorkerLink m_toRoot;
    const Job m_job;
    std::shared_ptr<DownloadDialogState> m_dialog;
    std::atomic<bool> m_finished {false};
    std::thread m_thread;
};
