#pragma once
// The page inside the download dialog. Its site leads it from package to package: each completed
// address that names a package ("Downloader.html?download=<id>&file=<name>") starts the package
// worker for it, the id "no" closes the dialog.

#include "hub/dialogs/HtmlCtrl.h"
#include "online/download/DownloadDialogState.h"
#include "online/download/DownloaderPages.h"
#include "online/download/PackageWorker.h"

#include <wx/panel.h>

#include <memory>
#include <string>

class GlobalControl;

class DownloaderWnd {
public:
    static constexpr int childId = 1022;
    static constexpr char windowName[] = "DEDu Downloader";
    // The page's own border is hidden under the dialog's skin.
    static constexpr int hiddenBorder = 2;

    DownloaderWnd(GlobalControl& root, DownloaderSite site, std::shared_ptr<DownloadDialogState> dialog);
    DownloaderWnd(const DownloaderWnd&) = delete;
    DownloaderWnd& operator=(const DownloaderWnd&) = delete;
    // Waits for the package worker; the dialog raises its abort first, so a transfer stops.
    ~DownloaderWnd();

    // Makes the page over rect of parent (a panel that hides the page's border, the page inside
    // it); false when no page window could be made.
    bool create(wxWindow* parent, const wxRect& rect, const HtmlCtrl::PageWindowFactory& factory);
    void navigate(const std::string& url);

    // The page protocol for a completed address.
    void onNavigateComplete2(const std::string& url);

    const std::string& downloadId() const { return m_downloadId; }
    const std::string& fileName() const { return m_fileName; }
    const PackageWorker* workerThread() const { return m_workerThread.get(); }
    platform::web::PageWindow* page() const { return m_page.get(); }

private:
    void closeDialogAtNextTick();
    void startWorker();

    GlobalControl& m_root;
    const DownloaderSite m_site;
    std::shared_ptr<DownloadDialogState> m_dialog;
    std::unique_ptr<PackageWorker> m_workerThread;
    std::string m_downloadId;
    std::string m_fileName;
    wxPanel* m_frame {nullptr};
    std::unique_ptr<platform::web::PageWindow> m_page;
    std::shared_ptr<platform::web::PageEvents> m_events;
};
