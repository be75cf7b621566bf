// The downloader and its dialog on a copy of the demo installation: the local road builds and
// installs queued characters, the site road follows the pages' package markers, and Cancel or a
// bad package leaves nothing half done.

#include "DownloaderFixture.h"

#include "online/download/DownloaderDlg.h"
#include "online/download/DownloaderWnd.h"
#include "online/download/LocalPackageWorker.h"

#include "core/events/OnlineEvents.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "support/FakePageWindow.h"
#include "support/MessageBoxAnswers.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

using download_test::DownloaderFixture;
using testsupport::FakePageWindow;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Page windows that record what the dialog asks of them; the test plays the site's answers.
struct FakePages {
    // The factory keeps a pointer to this object, so tests declare FakePages before the fixture:
    // it is then destroyed after the downloader that calls it.
    HtmlCtrl::PageWindowFactory factory() {
        return [this](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
            auto page = std::make_unique<FakePageWindow>();
            made.push_back(page.get());
            return page;
        };
    }
    // Needs at least one page made. The pointers do not own their pages, so a page may be used
    // only while the dialog holding it lives.
    FakePageWindow& last() const { return *made.back(); }
    std::vector<FakePageWindow*> made;
};

// Every percentage the dialog is handed, in order.
struct ProgressLog {
    // The observer keeps a pointer to this log, so the log has to outlive the last report. The
    // lock lets percentages arrive on a different thread from the one that reads them.
    void attach(DownloaderDlg& dialog) {
        dialog.state()->observeProgress([this](int percent) {
            const std::lock_guard lock(mutex);
            seen.push_back(percent);
        });
    }
    // Returns a copy made under the lock, so the caller can compare it while further percentages
    // come in.
    std::vector<int> values() {
        const std::lock_guard lock(mutex);
        return seen;
    }
    std::mutex mutex;
    std::vector<int> seen;
};

// Sending this event adds a row for the type to the download table; nothing is built until a local
// download is requested.
void queue(DownloaderFixture& f, const std::string& typeId) {
    PrepareWUBAtFactory prepare(typeId);
    f.send(prepare);
}

// True opens the dialog on the site's page and waits for its markers; false works through the
// queued rows on this machine.
void requestDownload(DownloaderFixture& f, bool fromServer) {
    DownloadDeduEv download(fromServer);
    f.send(download);
}

} // namespace

TEST(LocalDownload, QueuedRowsAreBuiltAndInstalledInOrderThenTheDialogCloses) {
    FakePages pages;
    DownloaderFixture f({}, pages.factory());
    const std::vector<std::string> before = f.characterIds();
    queue(f, "101");
    queue(f, "102");
    {
        // The inner block closes the table before the download starts to work on the same file.
        // The ids show the rows numbered from 0 in the order they were queued.
        DbTable rows(db::WUBSTODOWNLOAD::TABLE, f.install.path().string());
        rows.selectWhere("", "");
        ASSERT_TRUE(rows.fetchNext());
        EXPECT_EQ(rows.getField(db::WUBSTODOWNLOAD::ID), "L1:0");
        ASSERT_TRUE(rows.fetchNext());
        EXPECT_EQ(rows.getField(db::WUBSTODOWNLOAD::ID), "L1:1");
    }

    // A site dialog is open first: the local request reports into it and closes it at the end.
    requestDownload(f, true);
    ASSERT_NE(f.downloader().dialog(), nullptr);
    ProgressLog progress;
    progress.attach(*f.downloader().dialog());
    requestDownload(f, false);
    // The open dialog is reused and keeps its site mode, so the log attached to it sees the local
    // builds.
    EXPECT_TRUE(f.downloader().dialog()->fromServer());

    ASSERT_TRUE(f.runUntil([&] { return !f.downloader().dialogOpen(); }, 60s));
    // The streamed text is evaluated only when the check fails, and then errors has a first
    // element to read.
    EXPECT_TRUE(f.installer().errors.empty()) << f.installer().errors.front();
    ASSERT_EQ(f.installer().installed.size(), 2u);
    // A build reports six steps. The full run of the first build ahead of the second shows that
    // the two do not overlap.
    EXPECT_EQ(progress.values(), (std::vector<int> {15, 25, 37, 50, 75, 100, 15, 25, 37, 50, 75, 100}));
    EXPECT_TRUE(f.queueTypeIds().empty());
    EXPECT_EQ(f.characterIds().size(), before.size() + 2);
    // Both working files must be gone once the last package is installed, since the same names
    // serve each build.
    EXPECT_FALSE(fs::exists(f.path("entemp.wbp")));
    EXPECT_FALSE(fs::exists(f.path("temp.wbp")));
}

TEST(LocalDownload, AnEmptyQueueClosesTheDialogAtOnce) {
    FakePages pages;
    DownloaderFixture f({{"localSitePath", "C:\\Pages"}}, pages.factory());
    requestDownload(f, false);
    // Closing is left to a later round of runUntil: right after the request the dialog is still
    // open, which gives the test time to read its address.
    ASSERT_TRUE(f.downloader().dialogOpen());
    EXPECT_EQ(pages.last().requests().at(0).address, "C:\\Pages\\OthersDownload.html");
    ASSERT_TRUE(f.runUntil([&] { return !f.downloader().dialogOpen(); }, 10s));
    EXPECT_TRUE(f.installer().installed.empty());
}

TEST(LocalDownload, CancelDuringABuildDeliversNothingAndKeepsTheRowsNotYetBuilt) {
    FakePages pages;
    DownloaderFixture f({}, pages.factory());
    const std::vector<std::string> before = f.characterIds();
    queue(f, "101");
    queue(f, "102");
    // The site dialog is opened first only to have a dialog to attach the log to before the build
    // begins; otherwise the first percentages could be missed.
    requestDownload(f, true);
    ProgressLog progress;
    progress.attach(*f.downloader().dialog());
    requestDownload(f, false);

    // A first percentage proves that the build of "101" has begun, so Cancel falls into a running
    // build and not before it.
    ASSERT_TRUE(f.runUntil([&] { return !progress.values().empty(); }, 30s));
    f.downloader().dialog()->OnCancel();
    // After Cancel the worker may already be dropped or may still be winding down; either end is
    // accepted, but the files may be checked only after it.
    ASSERT_TRUE(f.runUntil(
        [&] { return f.downloader().worker() == nullptr || f.downloader().worker()->finished(); }, 30s));
    // The condition never holds, so this runs the full 300 ms and gives a late package event the
    // chance to show up. The result is ignored on purpose.
    f.runUntil([] { return false; }, 300ms);

    EXPECT_FALSE(f.downloader().dialogOpen());
    EXPECT_TRUE(f.installer().installed.empty());
    EXPECT_EQ(f.characterIds(), before);
    EXPECT_FALSE(fs::exists(f.path("entemp.wbp")));
    // The row being built is gone with its build; the next one waits for the next request.
    EXPECT_EQ(f.queueTypeIds(), std::vector<std::string> {"102"});
}

// A site on a free loopback port whose package folder answers as the test says.
class PackageSite {
public:
    explicit PackageSite(std::function<void(const httplib::Request&, httplib::Response&)> answer) {
        // The pattern takes GET requests for whatever path and notes the raw target before
        // answering, so even a request answered with 404 is on record. The handler runs on the
        // server's side, hence the lock.
        m_server.Get(".*", [this, answer](const httplib::Request& request, httplib::Response& response) {
            {
                const std::lock_guard lock(m_mutex);
                m_targets.push_back(request.target);
            }
            answer(request, response);
        });
        // Binding comes before the thread starts, so the port is known as soon as the constructor
        // returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waiting here keeps a test from sending its first request, or destroying the site, before
        // the server listens.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~PackageSite() {
        // stop makes listen_after_bind return, and only then can join finish. The join also
        // ensures that no handler touches the mutex or the list once the members are destroyed.
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> targets() {
        const std::lock_guard lock(m_mutex);
        return m_targets;
    }

private:
    httplib::Server m_server;
    int m_port {0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
};

TEST(SiteDownload, TheEndMarkerClosesTheDialogAndStartsNoWorker) {
    FakePages pages;
    // No server is started for this address: the test plays page addresses only and expects no
    // transfer.
    DownloaderFixture f({{"homeSiteUrl", "http://127.0.0.1:9"}, {"User_id", "alice"}}, pages.factory());
    requestDownload(f, true);
    FakePageWindow& page = pages.last();
    EXPECT_EQ(page.requests().at(0).address, "http://127.0.0.1:9//createWub.asp?u_id=alice");

    // From another site, and at the very start of an address, the marker means nothing.
    page.playNavigation("http://elsewhere.example/Downloader.html?download=no&file=");
    page.playNavigation("Downloader.html?download=no&file=");
    // A full 200 ms of rounds passes, so a close wrongly set off by either address would have
    // happened before the next check.
    f.runUntil([] { return false; }, 200ms);
    ASSERT_TRUE(f.downloader().dialogOpen());

    page.playNavigation("http://127.0.0.1:9/Downloader.html?download=no&file=");
    // The end marker names no package, so no thread may be started for it; the dialog itself
    // closes in a later round.
    EXPECT_EQ(f.downloader().dialog()->pageWindow()->workerThread(), nullptr);
    ASSERT_TRUE(f.runUntil([&] { return !f.downloader().dialogOpen(); }, 10s));
}

TEST(SiteDownload, AMissingPackageIsRequestedFromTheUsersFolderAndReported) {
    PackageSite site([](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    FakePages pages;
    DownloaderFixture f({{"homeSiteUrl", site.url()}, {"User_id", "alice"}}, pages.factory());
    // Has to exist before the failure: it answers the message box with Ok, so the test does not
    // hang on it, and records the text.
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    requestDownload(f, true);
    pages.last().playNavigation(site.url() + "/Downloader.html?download=17&file=a b.wbp");
    const DownloaderWnd& window = *f.downloader().dialog()->pageWindow();
    EXPECT_EQ(window.downloadId(), "17");
    EXPECT_EQ(window.fileName(), "a b.wbp");

    ASSERT_TRUE(f.runUntil([&] { return !answers.asked().empty(); }, 30s));
    // The space goes out as "%20" while the double slashes stay, and the list shows exactly one
    // request with no second try.
    EXPECT_EQ(site.targets(), std::vector<std::string> {"//Factory//alice//a%20b.wbp"});
    EXPECT_EQ(answers.asked().front().text, f.root->getText("DOWNLOADPROBLEM"));
    // Without this check, a missing text would make the comparison above pass with two empty
    // strings.
    EXPECT_FALSE(answers.asked().front().text.empty());
    // The dialog stays on its page; nothing reached the installer.
    EXPECT_TRUE(f.downloader().dialogOpen());
    EXPECT_TRUE(f.installer().installed.empty());
    EXPECT_FALSE(fs::exists(f.path("entemp.wbp")));
}

TEST(SiteDownload, ACorruptPackageIsRefusedByTheInstallerAndLeavesNoFiles) {
    PackageSite site([](const httplib::Request&, httplib::Response& response) {
        // The transfer itself succeeds with 4096 equal bytes, so the refusal has to come from the
        // installer and not from the download.
        response.set_content(std::string(4096, '\x5a'), "application/octet-stream");
    });
    FakePages pages;
    DownloaderFixture f({{"homeSiteUrl", site.url()}, {"User_id", "alice"}}, pages.factory());
    const std::vector<std::string> before = f.characterIds();
    requestDownload(f, true);
    pages.last().playNavigation(site.url() + "/Downloader.html?download=3&file=p3.wbp");
    ASSERT_TRUE(f.runUntil([&] { return !f.installer().errors.empty(); }, 30s));
    // The installer cannot open the deciphered archive.
    EXPECT_EQ(f.installer().errors.front().rfind("Cannot open ", 0), 0u) << f.installer().errors.front();
    EXPECT_EQ(f.characterIds(), before);
    // The file may be removed some rounds after the error is recorded, so its absence is waited
    // for instead of checked at once.
    ASSERT_TRUE(f.runUntil([&] { return !fs::exists(f.path("entemp.wbp")); }, 10s));
    EXPECT_FALSE(fs::exists(f.path("temp.wbp")));
}

TEST(SiteDownload, FileNamesThatLeaveTheFolderAreRefused) {
    PackageSite site([](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    FakePages pages;
    DownloaderFixture f({{"homeSiteUrl", site.url()}, {"User_id", "alice"}}, pages.factory());
    requestDownload(f, true);
    // The names try a plain climb, a climb with coded slashes, and a backslash, which separates
    // folders on Windows.
    for (const char* file : {"../../etc/passwd", "..%2F..%2Fsecret", "a\\b.wbp"}) {
        pages.last().playNavigation(site.url() + "/Downloader.html?download=5&file=" + file);
    }
    f.runUntil([] { return false; }, 300ms);
    EXPECT_EQ(f.downloader().dialog()->pageWindow()->workerThread(), nullptr);
    // The site records what it is asked before answering, so an empty list proves that the names
    // were refused before a request went out.
    EXPECT_TRUE(site.targets().empty());
}

TEST(SiteDownload, CancelDuringATransferLeavesNoPackageAndNoCharacter) {
    // Set on the server's side and read by the test, hence atomic. It is declared before the site
    // because the site's answers refer to it until the server has stopped.
    std::atomic<bool> sending {false};
    PackageSite site([&sending](const httplib::Request&, httplib::Response& response) {
        // A slow package: a little every tenth of a second, far from its whole size.
        response.set_content_provider(1 << 20, "application/octet-stream",
                                      [&sending](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sending = true;
                                          std::this_thread::sleep_for(100ms);
                                          const std::string chunk(512, 'x');
                                          // A failed write returns false, which ends the answer
                                          // once the client has gone.
                                          return sink.write(chunk.data(), chunk.size());
                                      });
    });
    FakePages pages;
    DownloaderFixture f({{"homeSiteUrl", site.url()}, {"User_id", "alice"}}, pages.factory());
    const std::vector<std::string> before = f.characterIds();
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    requestDownload(f, true);
    pages.last().playNavigation(site.url() + "/Downloader.html?download=8&file=slow.wbp");
    ASSERT_TRUE(f.runUntil([&] { return sending.load(); }, 30s));

    f.downloader().dialog()->OnCancel();
    // Cancel closes the dialog within the call, without waiting for a tick.
    EXPECT_FALSE(f.downloader().dialogOpen());
    f.runUntil([] { return false; }, 300ms);
    // The broken transfer was asked for by the user, so it must not bring up the problem message a
    // failed download shows.
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(f.installer().installed.empty());
    EXPECT_EQ(f.characterIds(), before);
    EXPECT_FALSE(fs::exists(f.path("entemp.wbp")));
    // The unfinished transfer must not leave its ".part" file behind either.
    EXPECT_FALSE(fs::exists(f.path("entemp.wbp.part")));
}

TEST(LevelQuestion, TheDownloaderAnswersEveryPositionOfALevel) {
    FakePages pages;
    DownloaderFixture f({}, pages.factory());
    DbTable positions(db::LEVELWUBPOSITIONS::TABLE, f.install.path().string());
    // Only this level's rows of the case: the demo's own level positions go first.
    positions.setFilter("", "");
    positions.deleteMatching();
    for (const char* type : {"101", "RANDOM", "102"}) {
        // Values set for one record would otherwise still be there for the next.
        positions.clearValues();
        positions.setField(db::LEVELWUBPOSITIONS::LevelID, "LVL_1");
        positions.setField(db::LEVELWUBPOSITIONS::WUBTypeID, type);
        positions.addRecord();
    }
    // Level 1 is looked up as "LVL_1", and the count -1 asks for all its positions. The answers
    // come back inside the event.
    SelectMultipleDEDuAtFactory question(1, -1);
    f.send(question);
    ASSERT_EQ(question.answers.size(), 3u);
    EXPECT_EQ(question.answers[0].typeId, "101");
    // The middle type is drawn at random, so only its presence can be checked; the fixed
    // neighbours show that the order is kept.
    EXPECT_FALSE(question.answers[1].typeId.empty());
    EXPECT_EQ(question.answers[2].typeId, "102");
    EXPECT_EQ(question.answers[2].dirName, "Clover");
}
