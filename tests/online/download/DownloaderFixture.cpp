/*
 * Builds a throwaway installation from the demo data, starts a root on it and drives that root by
 * hand, so that download tests can watch packages travel from request to catalogue. The
 * constructor copies the files, writes the profile, creates the root with its own downloader and
 * installer, and then loads the catalogue, in that order. Nothing advances by itself afterwards:
 * runUntil pumps the toolkit and ticks the root until a condition holds. The id readers open the
 * tables in the copied folder afresh, so they show what has reached the files.
 */
#include "DownloaderFixture.h"

#include "hub/app/ReceivedPackage.h"

#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/TravellingEvents.h"
#include "core/settings/Exception.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "support/WxWait.h"

namespace download_test {

void TestInstaller::execEvent(Event& event) {
    EventTarget::execEvent(event);
    // The id check is what makes the static_cast below valid; other events get the base class
    // handling alone.
    if (event.getId() != RemoteExchangeDeduEv::id) {
        return;
    }
    const std::string path = static_cast<RemoteExchangeDeduEv&>(event).path;
    try {
        // The package is opened inside the try block, so a file that cannot be opened ends in
        // errors just like a failed installation.
        const ReceivedPackage package(path);
        package.install(*parent());
        // Reached only when install returned without throwing, so a path is listed in either
        // installed or errors, not both.
        installed.push_back(path);
    } catch (const Exception& error) {
        errors.push_back(error.text());
    } catch (const ErrorEv& error) {
        errors.push_back(error.message);
    }
}

DownloaderFixture::DownloaderFixture(const std::map<std::string, std::string>& profile,
                                     HtmlCtrl::PageWindowFactory pages,
                                     const std::function<void(const std::filesystem::path&)>& prepare) {
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    if (prepare) {
        prepare(install.path());
    }
    platform::Profile settings = profileFolder.profile();
    std::map<std::string, std::string> values = profile;
    // emplace leaves an existing key alone, so a test can supply its own folder under either name.
    values.emplace("QuorvanaPath", install.path().string());
    values.emplace("LocalServerDataPath", install.path().string());
    for (const auto& [key, value] : values) {
        if (!settings.writeString(platform::Profile::installUS, key, value)) {
            ADD_FAILURE() << "cannot write the profile value " << key;
        }
    }
    GlobalControlComponents components;
    components.downloader = [pages](GlobalControl& made) {
        Downloader::Settings downloaderSettings;
        downloaderSettings.pages = pages;
        downloaderSettings.adjustBuild = [](PackageBuildSettings& build) { build.keyPause = {}; };
        return std::make_unique<Downloader>(&made, downloaderSettings);
    };
    components.guiEventTarget = [](GlobalControl& made) { return std::make_unique<TestInstaller>(&made); };
    root = std::make_unique<GlobalControl>(nullptr, components);
    LoadDbEv load;
    root->execEvent(load);
}

DownloaderFixture::~DownloaderFixture() {
    // The root goes first, because its downloader may close windows while being destroyed, and the
    // pump has to come after that.
    root.reset();
    // Windows the downloader closed go at the toolkit's next idle time.
    testsupport::pumpEvents();
}

bool DownloaderFixture::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return testsupport::waitUntil(condition, limit, [this] {
        // Each round handles the waiting window events before the tick, both on the calling
        // thread.
        testsupport::pumpEvents();
        root->tick();
    });
}

std::vector<std::string> DownloaderFixture::characterIds() const {
    std::vector<std::string> ids;
    DbTable dedu(db::DEDU::TABLE, install.path().string());
    dedu.selectWhere("", "");
    while (dedu.fetchNext()) {
        ids.push_back(dedu.getField(db::DEDU::ID));
    }
    return ids;
}

std::vector<std::string> DownloaderFixture::queueTypeIds() const {
    std::vector<std::string> ids;
    DbTable queue(db::WUBSTODOWNLOAD::TABLE, install.path().string());
    queue.selectWhere("", "");
    while (queue.fetchNext()) {
        ids.push_back(queue.getField(db::WUBSTODOWNLOAD::TYPEID));
    }
    return ids;
}

} // namespace download_test
