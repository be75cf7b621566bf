/*
 * Turns completed page addresses into package downloads. onNavigateComplete2 drops addresses
 * without a marker, from a foreign origin or with an unfit file name, then either asks for the
 * dialog to close or records the id and name and calls startWorker. The worker gets copies of what
 * it needs and takes over the worker before it, so only the newest is held here.
 */
#include "online/download/DownloaderWnd.h"

#include "core/events/OnlineEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "core/web/SiteOrigin.h"
#include "platform/FileSystem.h"

DownloaderWnd::DownloaderWnd(GlobalControl& root, DownloaderSite site,
                             std::shared_ptr<DownloadDialogState> dialog)
    : m_root(root), m_site(std::move(site)), m_dialog(std::move(dialog)),
      m_events(std::make_shared<platform::web::PageEvents>()) {
    m_events->navigateComplete = [this](const std::string& url) { onNavigateComplete2(url); };
}

DownloaderWnd::~DownloaderWnd() {
    // The callback in m_events holds a bare this, so it is let go first; then the worker is
    // joined, and the page goes before the panel around it. The panel is a child of parent, so
    // this must run while parent still exists.
    m_events.reset();
    m_workerThread.reset();
    m_page.reset();
    if (m_frame != nullptr) {
        m_frame->Destroy();
    }
}

bool DownloaderWnd::create(wxWindow* parent, const wxRect& rect, const HtmlCtrl::PageWindowFactory& factory) {
    const int border = hiddenBorder;
    // With border 2, a rect of 300 by 200 at (10, 20) gives a panel of 296 by 196 at (12, 22). The
    // page keeps its 300 by 200 and starts at (-2, -2), so the panel clips two pixels on each
    // side.
    const wxRect shown = wxRect(rect).Deflate(border);
    m_frame = new wxPanel(parent, wxID_ANY, shown.GetPosition(), shown.GetSize(), wxBORDER_NONE);
    m_page = factory(m_frame, childId, wxPoint(-border, -border), rect.GetSize(), windowName);
    if (!m_page) {
        return false;
    }
    m_page->setEvents(m_events);
    return true;
}

void DownloaderWnd::navigate(const std::string& url) {
    if (m_page) {
        m_page->navigate(url, false);
    }
}

void DownloaderWnd::onNavigateComplete2(const std::string& url) {
    const std::optional<DownloadMarker> marker = downloader_pages::parseMarker(url);
    if (!marker) {
        return;
    }
    // Only the site (or the installation's own pages) may start a download.
    if (!isSiteOrigin(url, m_site.homeSiteUrl, platform::fs::resolvePath(m_site.installPath))) {
        logError("Downloader: a download page from elsewhere is ignored: " + url);
        return;
    }
    if (marker->isEnd()) {
        closeDialogAtNextTick();
        return;
    }
    if (!downloader_pages::isPlainFileName(marker->fileName)) {
        logError("Downloader: a package name that is not a plain file name is refused: " + marker->fileName);
        return;
    }
    // A reload of the page of the package on its way starts nothing.
    if (m_workerThread != nullptr && !m_workerThread->finished() &&
        m_workerThread->downloadId() == marker->downloadId) {
        return;
    }
    m_downloadId = marker->downloadId;
    m_fileName = marker->fileName;
    startWorker();
}

void DownloaderWnd::startWorker() {
    PackageWorker::Job job;
    job.downloadId = m_downloadId;
    job.url = downloader_pages::packageUrl(m_site, m_fileName);
    job.targetPath = downloader_pages::packageTarget(m_site.installPath);
    job.problemText = m_root.getText("DOWNLOADPROBLEM");
    try {
        m_workerThread = std::make_unique<PackageWorker>(m_root.workerLink(), std::move(job), m_dialog,
                                                         std::move(m_workerThread));
    } catch (const std::system_error&) {
        closeDialogAtNextTick();
    }
}

void DownloaderWnd::closeDialogAtNextTick() {
    // Queued rather than done in place, because this can be reached from inside the page's own
    // navigateComplete callback.
    m_root.addTimer(std::make_unique<CloseDownloaderDlgEv>(), 0, 0);
}
