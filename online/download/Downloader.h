#pragma once
// The event target "Downloader": opens the download dialog for packages from the site or built on
// this machine, queues characters to build locally and runs the local worker, and answers which
// character types stand at the positions of a level.

#include "core/events/EventTarget.h"
#include "hub/dialogs/HtmlCtrl.h"
#include "online/packages/PackageBuildSettings.h"

#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>

class CloseDownloaderDlgEv;
class CreateWUBAtFactory;
class DownloadDeduEv;
class DownloaderDlg;
class GlobalControl;
class LocalPackageWorker;
class PrepareWUBAtFactory;
class RemoteExchangeDeduEv;
class SelectMultipleDEDuAtFactory;

class Downloader : public EventTarget {
public:
    static constexpr char localThreadFailure[] =
        "Failed to create local download thread, dialog is aborting\n";

    struct Settings {
        // The dialog's page windows; tests hand in fakes.
        HtmlCtrl::PageWindowFactory pages {HtmlCtrl::webKitPages()};
        // Adjusts the builder's settings for each local run (tests drop the pause between keys).
        std::function<void(PackageBuildSettings&)> adjustBuild;
    };

    explicit Downloader(GlobalControl* parent);
    Downloader(GlobalControl* parent, Settings settings);
    // Stops and joins the local worker, then closes a dialog that is still open.
    ~Downloader() override;

    void execEvent(Event& event) override;

    bool dialogOpen() const { return m_dialogOpen; }
    DownloaderDlg* dialog() const { return m_dialog.get(); }
    const LocalPackageWorker* worker() const { return m_worker.get(); }

private:
    void onDownloadDeduEv(DownloadDeduEv& event);
    void onPrepareWUBAtFactory(PrepareWUBAtFactory& event);
    void onCloseDownloaderDlgEv(CloseDownloaderDlgEv& event);
    void onSelectMultipleDEDuAtFactory(SelectMultipleDEDuAtFactory& event);
    void startLocalThread();
    GlobalControl& root() const;

    Settings m_settings;
    bool m_dialogOpen {false};
    // The toolkit owns a top-level window once it is made; the link clears itself when it goes.
    wxWeakRef<DownloaderDlg> m_dialog;
    std::unique_ptr<LocalPackageWorker> m_worker;
};
