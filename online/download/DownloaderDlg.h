#pragma once
// The download dialog: a skinned, always-on-top window with a small page, a progress bar, Cancel
// and Minimize, open while packages arrive. Its page and worker fetch the user's packages from the
// site, or it only shows the progress of packages built on this machine.

#include "hub/dialogs/HtmlCtrl.h"
#include "hub/dialogs/SkinnedDialog.h"
#include "online/download/DownloadDialogState.h"
#include "online/download/DownloaderPages.h"

#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

class GlobalControl;
class DownloaderWnd;
class HoverBitmapButton;
class SkinProgressCtrl;

class DownloaderDlg : public SkinnedDialog {
public:
    // Window timer 4: two seconds after a package was installed the site hears of it.
    static constexpr int updateTimerId = 4;
    static constexpr int updateDelayMs = 2000;

    // Told once, when the dialog's window goes away (the downloader's dialogOpen).
    using Gone = std::function<void()>;

    // Makes the window from its template with the skin and opens the first page; not shown yet.
    DownloaderDlg(GlobalControl& root, bool fromServer, DownloaderSite site, Gone gone,
                  const HtmlCtrl::PageWindowFactory& pages);
    ~DownloaderDlg() override;

    bool fromServer() const { return m_fromServer; }
    const std::shared_ptr<DownloadDialogState>& state() const { return m_state; }
    DownloaderWnd* pageWindow() const { return m_pageWindow.get(); }
    SkinProgressCtrl* progressBar() const { return m_progressBar; }

    // Sets the bar to percent (0 to 100); from any thread, nothing once the window is gone.
    void setProgress(const std::string& status, const std::string& text, int percent);

    // Timer 4: after it, updateDownload.
    void startUpdateTimer();
    // Tells the site that the package of the last marker arrived; its answer leads on.
    void updateDownload();

    // The owner no longer wants to hear of the window's end (it is going itself).
    void detachOwner() { m_gone = nullptr; }

    // Cancel (also Escape and closing the window).
    void OnCancel();
    // The window goes (at the toolkit's next idle time): the owner hears of it, a running
    // transfer stops and the page goes now.
    bool Destroy() override;

private:
    void onInitDialog(const HtmlCtrl::PageWindowFactory& pages);
    void onMinimize();
    void onTimer(wxTimerEvent& event);
    void onDestroy();

    GlobalControl& m_root;
    HoverBitmapButton* m_cancelButton {nullptr};
    HoverBitmapButton* m_minimizeButton {nullptr};
    SkinProgressCtrl* m_progressBar {nullptr};
    Gone m_gone;
    std::unique_ptr<DownloaderWnd> m_pageWindow;
    const bool m_fromServer;
    const DownloaderSite m_site;
    std::shared_ptr<DownloadDialogState> m_state;
    wxTimer m_updateTimer;
    bool m_destroyed {false};
};
