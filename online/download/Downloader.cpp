/*
 * Turns download events into one dialog and, for packages built here, one worker thread.
 * PrepareWUBAtFactory adds rows to the queue table; a DownloadDeduEv opens the dialog if none is
 * open and, on the local road, starts the worker that reads that table. Worker and dialog meet
 * only in the dialog's shared state. m_dialogOpen and the weak link m_dialog are kept apart
 * because a closing window lives on for a while after it stops counting as open.
 */
#include "online/download/Downloader.h"

#include "core/events/OnlineEvents.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "online/download/DownloaderDlg.h"
#include "online/download/LevelPositionQuery.h"
#include "online/download/LocalPackageWorker.h"
#include "platform/Profile.h"

#include <cstdio>
#include <system_error>

namespace {

namespace Queue = db::WUBSTODOWNLOAD;

// The profile's values are copied into a plain struct, so the dialog needs no further profile
// reads for its addresses. The install folder uses the same key and fallback as startLocalThread,
// so both roads resolve the same folder.
DownloaderSite siteOf(const GlobalControl& root) {
    const char* section = platform::Profile::installUS;
    DownloaderSite site;
    site.homeSiteUrl = root.getProfileString(section, "homeSiteUrl", "");
    site.userId = root.getProfileString(section, "User_id", "");
    site.localSitePath = root.getProfileString(section, "localSitePath", "");
    site.installPath = root.getProfileString(section, "QuorvanaPath", root.installPath());
    site.language = root.language();
    return site;
}

} // namespace

Downloader::Downloader(GlobalControl* parent) : Downloader(parent, Settings {}) {}

Downloader::Downloader(GlobalControl* parent, Settings settings)
    : EventTarget(parent, "Downloader"), m_settings(std::move(settings)) {
    on<&Downloader::onDownloadDeduEv>();
    on<&Downloader::onPrepareWUBAtFactory>();
    on<&Downloader::onCloseDownloaderDlgEv>();
    on<&Downloader::onSelectMultipleDEDuAtFactory>();
}

Downloader::~Downloader() {
    // The dialog goes first: with its progress bar gone no worker can wait for this thread.
    if (DownloaderDlg* dialog = m_dialog.get()) {
        // The dialog's callback captures this object and writes m_dialogOpen. Destroy deletes the
        // window later, perhaps after this object is gone, so the callback is dropped first.
        dialog->detachOwner();
        dialog->Destroy();
    }
    m_worker.reset();
}

GlobalControl& Downloader::root() const {
    return *static_cast<GlobalControl*>(parent());
}

void Downloader::execEvent(Event& event) {
    EventTarget::execEvent(event);
    // The installer (the hub's event target) takes the package; a site dialog then goes on with
    // the next one after two seconds.
    if (event.getId() == RemoteExchangeDeduEv::id && m_dialogOpen && m_dialog && m_dialog->fromServer()) {
        // The flag falls as soon as the window starts to go, while the link clears only on
        // deletion, so both are tested. A locally built package has no delivery to report to the
        // site.
        m_dialog->startUpdateTimer();
    }
}

void Downloader::onDownloadDeduEv(DownloadDeduEv& event) {
    // The flag decides, not the link: a window that is closing but not yet deleted does not stop a
    // new dialog from opening, and m_dialog then moves on to the new one.
    if (!m_dialogOpen) {
        // A previous dialog whose window is gone has been deleted by the toolkit already.
        auto* dialog = new DownloaderDlg(
            root(), event.fromServer, siteOf(root()), [this] { m_dialogOpen = false; }, m_settings.pages);
        m_dialog = dialog;
        dialog->CentreOnScreen();
        dialog->Show();
        dialog->Raise();
        m_dialogOpen = true;
    }
    // Runs for an already open dialog too, so a further local request can start a new worker once
    // the last one has stopped reading.
    if (!event.fromServer) {
        startLocalThread();
    }
}

void Downloader::startLocalThread() {
    // A worker that still reads the queue builds the new rows too.
    if (m_worker != nullptr && m_worker->keepsReading()) {
        return;
    }
    // The old worker has finished with the queue; it is destroyed before its successor is made, so
    // two never run side by side.
    m_worker.reset();
    if (!m_dialog) {
        return;
    }
    GlobalControl& control = root();
    LocalPackageWorker::Setup setup;
    setup.dataFolder = control.dataPath();
    setup.installPath =
        control.getProfileString(platform::Profile::installUS, "QuorvanaPath", control.installPath());
    setup.packageFolder = control.localServerDataPath() + "\\UserID\\";
    setup.build = PackageBuildSettings::fromRoot();
    // The adjustment comes after the settings are read from the root, so it has the last word for
    // this run.
    if (m_settings.adjustBuild) {
        m_settings.adjustBuild(setup.build);
    }
    try {
        // The worker shares ownership of the state, so it can go on reporting after the dialog is
        // deleted.
        m_worker =
            std::make_unique<LocalPackageWorker>(control.workerLink(), std::move(setup), m_dialog->state());
    } catch (const std::system_error&) {
        if (traceEnabled()) {
            logError(localThreadFailure);
        }
        // Without a thread nothing would ever fill the bar, so the dialog is closed through its
        // event, which ends in onCloseDownloaderDlgEv.
        control.addTimer(std::make_unique<CloseDownloaderDlgEv>(), 0, 0);
    }
}

void Downloader::onPrepareWUBAtFactory(PrepareWUBAtFactory& event) {
    DbTable queue(Queue::TABLE, root().dataPath());
    queue.selectWhere("", "");
    // Counted before the new row is added: on level 3 with two rows already matched, the id
    // becomes "L3:2". Two ints of at most 11 characters each fit the 32-byte buffer.
    const int rows = queue.countMatching();
    char id[32];
    std::snprintf(id, sizeof id, "L%d:%d", root().currentLevel(), rows);
    queue.clearValues();
    queue.setField(Queue::ID, id);
    queue.setField(Queue::FILENAME, "");
    queue.setField(Queue::TYPEID, event.typeId);
    queue.addRecord();
}

void Downloader::onCloseDownloaderDlgEv(CloseDownloaderDlgEv&) {
    m_dialogOpen = false;
    if (DownloaderDlg* dialog = m_dialog.get()) {
        dialog->Destroy();
    }
}

void Downloader::onSelectMultipleDEDuAtFactory(SelectMultipleDEDuAtFactory& event) {
    answerLevelPositions(event, root().dataPath());
}
