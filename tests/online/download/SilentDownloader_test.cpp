/*
 * Runs picture downloads against an HTTP server inside the test process and checks the flags,
 * files, log lines and window texts they leave. Each download works on its own thread, while the
 * server's handler holds or orders its answers through one mutex, one condition variable and the
 * held and released flags. A failure travels as an event that is posted by the worker and reaches
 * the running game when the root is ticked, so a test waits for the workers to end, ticks, and
 * then looks at the recorded texts. Teardown releases held requests and waits for the workers
 * before the game and server go.
 */
#include "online/download/SilentDownloader.h"

#include "core/events/PresentationEvents.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "platform/Profile.h"
#include "platform/net/DownloadResult.h"
#include "platform/net/LoopbackServer.h"
#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using testsupport::LoopbackServer;
using testsupport::waitUntil;

// The running game: records the texts handed to its window.
class TextGame : public GameRegistry {
public:
    class Root : public EventTarget {
    public:
        Root() : EventTarget(nullptr, "Game") {}
        void execEvent(Event& event) override {
            EventTarget::execEvent(event);
            if (event.getId() == TextOnGameWndEv::id) {
                // The id is compared first because static_cast does no check of its own; another
                // event cast to this type would be read as something it is not.
                texts.push_back(static_cast<const TextOnGameWndEv&>(event).text);
            }
        }
        std::vector<std::string> texts;
    };

    // No slot has a target here, so what the tests see is what reaches the root.
    EventTarget* gameSlot(Receiver) const override { return nullptr; }
    EventTarget& gameRoot() override { return root; }
    Root root;
};

// The relative name is looked up in the current directory. A missing log reads as an empty string,
// so a search for an entry fails instead of stopping the test.
std::string errorLog() {
    std::ifstream in("ErrorLog.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The site's picture folder: "<DIRNAME>/GamePic.gif" answers "GIF89a<DIRNAME>"; "Held" and "Late"
// wait for the test to let them go, "Late" then answers 404; "Paired" is answered only once "Held"
// has been asked for; "Missing" is not found.
class SilentDownloaderTest : public testing::Test {
protected:
    SilentDownloaderTest()
        : server([this](httplib::Server& routes) {
              // The pattern takes runs of slashes because the address is joined with doubled ones,
              // as in "//GamePics//K7/GamePic.gif". The captured folder name selects the answer.
              routes.Get(R"(/+GamePics/+(\w+)/GamePic\.gif)", [this](const httplib::Request& request,
                                                                     httplib::Response& response) {
                  const std::string name = request.matches[1];
                  // Waiting on the condition gives the mutex up, so a sleeping "Held" request
                  // blocks neither the "Paired" handler nor release().
                  std::unique_lock lock(mutex);
                  if (name == "Held" || name == "Late") {
                      // Set before the wait begins, so that the wake-up lets a waiting "Paired"
                      // request go on, and a test can see that the request is in flight.
                      held = true;
                      changed.notify_all();
                      // The result is ignored: after ten seconds the answer goes out even if
                      // nobody released it, so a broken test cannot hang the server.
                      changed.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
                  } else if (name == "Paired" &&
                             !changed.wait_for(lock, std::chrono::seconds(10), [this] { return held; })) {
                      // Reached when "Held" did not arrive within ten seconds, which means the two
                      // downloads were not running at once. The error answer then keeps the
                      // "Paired" picture from arriving.
                      response.status = 503;
                      return;
                  }
                  if (name == "Late" || name == "Missing") {
                      response.status = 404;
                      response.set_content("<html>not here</html>", "text/html");
                  } else {
                      response.set_content("GIF89a" + name, "image/gif");
                  }
              });
          }) {}

    void SetUp() override {
        setHomeSiteUrl(server.url(""));
        setRunningGame(game.get());
    }
    // Release comes first, since a worker whose request is still held would otherwise keep the
    // count above zero until the handler's own timeout. The game is taken out once no worker is
    // left to post to it.
    void TearDown() override {
        release();
        EXPECT_TRUE(waitUntil([] { return SilentDownloader::runningWorkers() == 0; }));
        setRunningGame(nullptr);
    }

    void setHomeSiteUrl(const std::string& url) {
        root.writeProfileString(platform::Profile::installUS, "homeSiteUrl", url);
    }
    void release() {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool heldRequestArrived() {
        const std::lock_guard lock(mutex);
        return held;
    }
    std::string tempFile(const std::string& name) const { return temp.file(name + ".tmp"); }
    // The name uses a backslash, while the server sees a forward slash in the request it gets.
    static std::string pictureName(const std::string& dirName) { return dirName + "\\GamePic.gif"; }
    // Ticks the root until every worker has ended, so that what they posted has been delivered.
    void finishWorkers() {
        // The order matters: a tick made while a worker still runs could miss a text that it posts
        // afterwards.
        EXPECT_TRUE(waitUntil([] { return SilentDownloader::runningWorkers() == 0; }));
        root.tick();
    }

    testsupport::ScopedProfileFolder profileFolder;
    GlobalControl root {nullptr};
    // Held by pointer so that a test can destroy the game while a download is still running.
    std::unique_ptr<TextGame> game = std::make_unique<TextGame>();
    testsupport::TempDir temp;
    std::mutex mutex;
    std::condition_variable changed;
    bool held {false};
    bool released {false};
    LoopbackServer server; // last: it stops before the state its handlers use goes
};

TEST_F(SilentDownloaderTest, TwoPicturesAtOnceEachSetOnlyTheirOwnFlag) {
    SilentDownloader held(pictureName("Held"), tempFile("Held"), "11");
    SilentDownloader paired(pictureName("Paired"), tempFile("Paired"), "12");
    held.start();
    paired.start();
    // "Paired" is only answered while "Held" waits on its own thread.
    ASSERT_TRUE(waitUntil([&] { return paired.downloaded(); }));
    // "Held" is still waiting in the handler, so a flag shared between the two objects would show
    // up here.
    EXPECT_FALSE(held.downloaded());
    EXPECT_EQ(testsupport::readFile(tempFile("Paired")), "GIF89aPaired");
    EXPECT_FALSE(std::filesystem::exists(tempFile("Held")));

    release();
    ASSERT_TRUE(waitUntil([&] { return held.downloaded(); }));
    EXPECT_EQ(testsupport::readFile(tempFile("Held")), "GIF89aHeld");
    // Arrival does not mark a picture as processed; that flag waits for setProcessed and, like the
    // other one, belongs to a single object.
    EXPECT_FALSE(held.processed());
    held.setProcessed();
    EXPECT_TRUE(held.processed());
    EXPECT_FALSE(paired.processed());
    EXPECT_EQ(held.typeId(), "11");
    EXPECT_EQ(paired.pictureName(), "Paired\\GamePic.gif");
    EXPECT_EQ(paired.tempPath(), tempFile("Paired"));
    finishWorkers();
    EXPECT_TRUE(game->root.texts.empty());
}

TEST_F(SilentDownloaderTest, PicturesFolderIsAppendedToTheHomeSiteUrlAsItStands) {
    // The folder part is joined without tidying slashes: a home address with no final slash gives
    // two before GamePics, and one ending in "/" gives three.
    const struct {
        std::string homeSuffix;
        std::string target;
    } cases[] = {
        {"", "//GamePics//K7/GamePic.gif"},
        {"/", "///GamePics//K7/GamePic.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("homeSiteUrl ending in \"" + c.homeSuffix + "\"");
        setHomeSiteUrl(server.url(c.homeSuffix));
        // The previous round's file is removed, so the content check below cannot pass on an old
        // copy.
        std::filesystem::remove(tempFile("K7"));
        SilentDownloader picture(pictureName("K7"), tempFile("K7"), "7");
        picture.start();
        ASSERT_TRUE(waitUntil([&] { return picture.downloaded(); }));
        EXPECT_EQ(server.targets().back(), c.target);
        EXPECT_EQ(testsupport::readFile(tempFile("K7")), "GIF89aK7");
    }
}

TEST_F(SilentDownloaderTest, FailureIsShownInTheRunningGameAndLogged) {
    SilentDownloader missing(pictureName("Missing"), tempFile("Missing"), "3");
    missing.start();
    finishWorkers();

    // The reported address keeps the picture name's backslash, unlike the request that reaches the
    // server.
    const std::string url = server.url("") + "//GamePics//Missing\\GamePic.gif";
    const std::string expected = "Download failed.  Error = 0x800C0005\n\n"
                                 "The system cannot locate the resource specified.downloadURL=" +
                                 url;
    // Comparing the whole list also proves that the failure is shown once, not repeated.
    EXPECT_EQ(game->root.texts, std::vector<std::string> {expected});
    EXPECT_NE(errorLog().find(" -- SilentDownloader::threadProc -- " + expected), std::string::npos);
    EXPECT_FALSE(missing.downloaded());
    EXPECT_FALSE(std::filesystem::exists(tempFile("Missing")));
}

TEST(SilentDownloaderMessage, CodeInUpperCaseHexThenTextThenUrl) {
    // The code is padded to eight digits, so 0x0000abcd is printed as 0x0000ABCD. A code without a
    // known text gets the fallback wording, which has its own line breaks.
    const struct {
        std::uint32_t code;
        std::string expected;
    } cases[] = {
        {platform::net::code::cannotConnect, "Download failed.  Error = 0x800C0004\n\nCannot connect to the "
                                             "server.downloadURL=http://h//GamePics//a\\b"},
        {0x0000abcd, "Download failed.  Error = 0x0000ABCD\n   No message available "
                     "\n.downloadURL=http://h//GamePics//a\\b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SilentDownloader::failureMessage(c.code, "http://h//GamePics//a\\b"), c.expected);
    }
}

TEST_F(SilentDownloaderTest, GameAndRecordGoneBeforeASlowDownloadEnds) {
    auto late = std::make_unique<SilentDownloader>(pictureName("Late"), tempFile("Late"), "5");
    late->start();
    ASSERT_TRUE(waitUntil([&] { return heldRequestArrived(); }));
    // The record goes while its request is held by the server, so the worker must be able to
    // finish without it.
    late.reset();
    // The registered pointer is cleared before the object is destroyed, so nobody can look up a
    // game that is gone.
    setRunningGame(nullptr);
    game.reset(); // a delivery to it now would touch freed memory (the sanitizer build sees it)
    // "Late" now answers 404, which sends the worker down the failure path, the one that would
    // show a text in the game.
    release();
    finishWorkers();
    EXPECT_FALSE(std::filesystem::exists(tempFile("Late")));
}

// The names climb with "..", begin at a root or carry a drive letter. "K1\..\..\GamePic.gif"
// starts inside the folder but ends above it.
TEST_F(SilentDownloaderTest, NamesThatLeaveThePictureFolderAreRefused) {
    for (const std::string name : {"..\\GamePic.gif", "K1\\..\\..\\GamePic.gif", "\\K1\\GamePic.gif",
                                   "/K1/GamePic.gif", "C:\\K1\\GamePic.gif", "c:GamePic.gif"}) {
        SCOPED_TRACE(name);
        SilentDownloader refused(name, tempFile("Refused"), "9");
        refused.start();
        // Checked straight after start() with no waiting: a refused name must not get a worker at
        // all.
        EXPECT_EQ(SilentDownloader::runningWorkers(), 0);
        EXPECT_FALSE(refused.downloaded());
        EXPECT_NE(errorLog().find("SilentDownloader::start -- refused picture name " + name),
                  std::string::npos);
    }
    // Delivers whatever might have been posted, as otherwise the empty list of texts below would
    // prove nothing.
    root.tick();
    EXPECT_TRUE(server.targets().empty());
    EXPECT_TRUE(game->root.texts.empty());
    EXPECT_FALSE(std::filesystem::exists(tempFile("Refused")));
}

} // namespace
