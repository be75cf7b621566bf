/*
 * Shows the download page and progress bar, and takes both down in an order that never leaves a
 * worker waiting. The constructor binds the commands and then onInitDialog lays out the skin,
 * makes the page window, links the bar to the shared state and opens the first page. After an
 * installed site package the owner starts a timer, whose end sends the delivery report through the
 * page. Cancel, Escape and closing lead to OnCancel; each ending passes through onDestroy, which
 * does its work once.
 */
#include "online/download/DownloaderDlg.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "hub/dialogs/SkinProgressCtrl.h"
#include "hub/frame/HoverBitmapButton.h"
#include "online/download/DownloaderSkin.h"
#include "online/download/DownloaderWnd.h"
#include "resources/ResourceIds.h"

#include <wx/button.h>

DownloaderDlg::DownloaderDlg(GlobalControl& root, bool fromServer, DownloaderSite site, Gone gone,
                             const HtmlCtrl::PageWindowFactory& pages)
    : SkinnedDialog(resources::downloaderTemplate, nullptr, wxSTAY_ON_TOP), m_root(root),
      m_gone(std::move(gone)), m_fromServer(fromServer), m_site(std::move(site)),
      m_state(std::make_shared<DownloadDialogState>()), m_updateTimer(this, updateTimerId) {
    SetEscapeId(resources::downloadCancelButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, resources::downloadCancelButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onMinimize(); }, resources::downloadMinimizeButton);
    // Closing the window counts as a cancel; it is not just hidden.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_TIMER, &DownloaderDlg::onTimer, this);
    // Comes last, since it uses the site data and the state that the initialisers have set.
    onInitDialog(pages);
}

// After a normal Destroy the guard in onDestroy makes this call do nothing.
DownloaderDlg::~DownloaderDlg() {
    // A dialog deleted without Destroy ends the same way.
    onDestroy();
}

void DownloaderDlg::onInitDialog(const HtmlCtrl::PageWindowFactory& pages) {
    // Null when the template has no such control; later uses of the bar test for it.
    m_progressBar = dynamic_cast<SkinProgressCtrl*>(FindWindow(resources::downloadProgressBar));
    loadSkinBitmap(DownloaderSkin::background);
    const DownloaderSkin skin = DownloaderSkin::read();

    // The skin's own Cancel sits over the template's button, which keeps the command as well.
    if (wxWindow* plainCancel = FindWindow(resources::downloadCancelButton)) {
        plainCancel->Hide();
    }
    // It has the same id as the hidden button, so the one handler bound in the constructor serves
    // both.
    m_cancelButton = new HoverBitmapButton(this, resources::downloadCancelButton,
                                           skin.cancelButton.GetPosition(), skin.cancelButton.GetSize());
    m_cancelButton->loadStateBitmap(DownloaderSkin::cancelPicture, HoverBitmapButton::normalState);
    m_cancelButton->loadStateBitmap(DownloaderSkin::cancelOverPicture, HoverBitmapButton::hoverState);

    // The template's "_" button gives way to the skinned one at the skin's place.
    if (wxWindow* plainMinimize = FindWindow(resources::downloadMinimizeButton)) {
        plainMinimize->Destroy();
    }
    m_minimizeButton =
        new HoverBitmapButton(this, resources::downloadMinimizeButton, skin.minimizeButton.GetPosition(),
                              skin.minimizeButton.GetSize());
    m_minimizeButton->loadStateBitmap(DownloaderSkin::minimizePicture, HoverBitmapButton::normalState);
    m_minimizeButton->loadStateBitmap(DownloaderSkin::minimizeOverPicture, HoverBitmapButton::hoverState);

    m_pageWindow = std::make_unique<DownloaderWnd>(m_root, m_site, m_state);
    if (!m_pageWindow->create(this, skin.page, pages)) {
        logError("Downloader: no page window: " + platform::web::pageWindowsUnavailable());
    }

    // Deflate takes two pixels from every side, so a slot of 200 by 20 leaves a bar of 196 by 16.
    if (m_progressBar != nullptr) {
        // Two pixels of the bar's edge are hidden under the skin, as the page's are.
        m_progressBar->SetSize(wxRect(skin.progressBar).Deflate(2));
        m_progressBar->loadBitmap(DownloaderSkin::progressPicture, true);
        m_progressBar->setRange(0, 100);
        // Until this call, percentages reach the observer but no bar.
        m_state->setProgressBar(*m_progressBar);
    }

    const std::string url = downloader_pages::firstPage(m_site, m_fromServer);
    if (traceEnabled()) {
        traceLine("Downloader create wub. page: " + url);
    }
    m_pageWindow->navigate(url);
    setTransparency(skin.transColor, true);
}

void DownloaderDlg::setProgress(const std::string&, const std::string&, int percent) {
    m_state->setProgress(percent);
}

void DownloaderDlg::startUpdateTimer() {
    m_updateTimer.StartOnce(updateDelayMs);
}

void DownloaderDlg::updateDownload() {
    // The page window is dropped in onDestroy, so there may be no page left to carry the report.
    if (!m_pageWindow) {
        return;
    }
    const std::string url = downloader_pages::updateDownloadUrl(m_site, m_pageWindow->downloadId());
    if (traceEnabled()) {
        traceLine("Downloader update download. page: " + url);
    }
    m_pageWindow->navigate(url);
}

void DownloaderDlg::OnCancel() {
    // Marks the state as cancelled before the window goes; Destroy alone raises the stop signal
    // without that mark, as when the owner closes the dialog.
    m_state->cancel();
    Destroy();
}

void DownloaderDlg::onMinimize() {
    Iconize(true);
}

void DownloaderDlg::onTimer(wxTimerEvent& event) {
    if (event.GetId() != updateTimerId) {
        return;
    }
    m_updateTimer.Stop();
    updateDownload();
}

bool DownloaderDlg::Destroy() {
    // The clean-up cannot wait for the destructor, because the toolkit deletes the window only
    // later and workers would be held up until then.
    onDestroy();
    return SkinnedDialog::Destroy();
}

void DownloaderDlg::onDestroy() {
    // Reached from Destroy and again from the destructor; the exchange lets only the first call
    // through.
    if (std::exchange(m_destroyed, true)) {
        return;
    }
    m_updateTimer.Stop();
    // The callback is emptied before it is called, so it can run only once. The owner's flag falls
    // here, which allows a new dialog while this window still awaits deletion.
    if (Gone gone = std::exchange(m_gone, nullptr)) {
        gone();
    }
    // Raised before the bar and the page go, so a running transfer is already told to stop when
    // the page window is torn down.
    m_state->abort();
    // The bar goes now, not with the window: a worker waiting for it to show a value is released
    // before the page's worker is joined.
    if (m_progressBar != nullptr) {
        m_progressBar->Destroy();
        m_progressBar = nullptr;
    }
    m_pageWindow.reset();
}
