#include "arena/game/OpponentCharacters.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/GameEvents.h"
#include "core/events/PresentationEvents.h"
#include "online/download/SilentDownloader.h"
#include "platform/Profile.h"

#include "arena/game/EventCapture.h"
#include "arena/game/GameRootFixture.h"
#include "arena/level/LogCapture.h"
#include "platform/net/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using leveltest::LogCapture;
using testsupport::waitUntil;

TEST(OpponentListTest, RecordsAndFields) {
    using Records = std::vector<OpponentCharacters::Record>;
    const auto fields = [](const Records& records) {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : records) {
            out.push_back({r.characterId, r.typeId, r.typeFolder, r.typeName});
        }
        return out;
    };
    using Fields = std::vector<std::vector<std::string>>;
    const std::pair<std::string, Fields> cases[] = {
        {"", {}},
        {"T1*Flyers*1-5*Flyer", {{"1-5", "T1", "Flyers", "Flyer"}}},
        // The type name is optional; a short record leaves its last fields empty, and a record
        // without "*" is all character id.
        {"T1*Flyers*1-5+T2*Rollers*2-7", {{"1-5", "T1", "Flyers", ""}, {"2-7", "T2", "Rollers", ""}}},
        {"T1*Flyers+T2*Rollers*2-7*Roller+", {{"", "T1", "Flyers", ""}, {"2-7", "T2", "Rollers", "Roller"}}},
        {"plain", {{"plain", "", "", ""}}},
        {"T1*Flyers*1-5*Big*Flyer", {{"1-5", "T1", "Flyers", "Big*Flyer"}}},
    };
    for (const auto& [list, expected] : cases) {
        EXPECT_EQ(fields(OpponentCharacters::parse(list)), expected) << list;
    }
}

// The site's picture folder: "<folder>/GamePic.gif" answers "GIF89a<folder>"; "Held" waits until
// the test lets it go.
class OpponentCharactersTest : public GameRootFixture {
protected:
    OpponentCharactersTest()
        : server([this](httplib::Server& routes) {
              routes.Get(R"(/+GamePics/+(\w+)/GamePic\.gif)", [this](const httplib::Request& request,
                                                                     httplib::Response& response) {
                  const std::string name = request.matches[1];
                  if (name == "Held") {
                      std::unique_lock lock(mutex);
                      changed.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
                  }
                  response.set_content("GIF89a" + name, "image/gif");
              });
          }) {}

    void SetUp() override {
        GameRootFixture::SetUp();
        root.writeProfileString(platform::Profile::installUS, "homeSiteUrl", server.url(""));
        opponents = std::make_unique<OpponentCharacters>(*game, dataPath());
        game->cockpitViewer()->addEventTarget(&arrivals);
    }
    void TearDown() override {
        release();
        EXPECT_TRUE(waitUntil([] { return SilentDownloader::runningWorkers() == 0; }));
        opponents.reset();
        GameRootFixture::TearDown();
    }

    void release() {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    void check() {
        CheckSilentDownloadsEv event;
        opponents->onCheckSilentDownloadsEv(event);
    }
    std::string picture(const std::string& folderName) const {
        return (fs::path(dataPath()) / folderName / "GamePic.gif").string();
    }
    bool allDownloaded() const {
        const auto& downloads = opponents->downloads();
        return std::all_of(downloads.begin(), downloads.end(), [](const auto& d) { return d->downloaded(); });
    }

    LogCapture logs;
    std::unique_ptr<OpponentCharacters> opponents;
    EventCapture<DownloadedGamePicEv> arrivals;
    std::mutex mutex;
    std::condition_variable changed;
    bool released {false};
    testsupport::LoopbackServer server; // last: it stops before the state its handlers use goes
};

TEST_F(OpponentCharactersTest, CharactersAreBuiltAndPresentPicturesFetchNothing) {
    for (const char* name : {"Flyers", "Rollers"}) {
        fs::create_directories(fs::path(dataPath()) / name);
        testsupport::writeFile(picture(name), "GIF89a");
    }
    opponents->downloadGamePictures(OpponentCharacters::parse("T1*Flyers*1-5*Flyer+T2*Rollers*2-7*Roller"));

    const auto& characters = opponents->getOpponentDedu();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0]->getId(), "1-5");
    EXPECT_EQ(characters[0]->getTypeId(), "T1");
    EXPECT_EQ(characters[1]->getId(), "2-7");
    const auto* type = dynamic_cast<const WubType*>(characters[1]->type());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getTypeId(), "T2");
    EXPECT_EQ(type->getFolderName(), "Rollers");
    EXPECT_EQ(type->getField("TYPENAME"), "Roller");
    EXPECT_EQ(opponents->lastCharacter(), characters[1]);
    EXPECT_EQ(opponents->lastType(), type);
    EXPECT_EQ(opponents->records().size(), 2u);

    EXPECT_TRUE(opponents->downloads().empty());
    EXPECT_EQ(game->timerCount(), 1u);
    check();
    EXPECT_EQ(game->timerCount(), 0u);
    EXPECT_EQ(opponents->checkTimerId(), 0);
    EXPECT_TRUE(arrivals.seen.empty());
    EXPECT_TRUE(server.targets().empty());
    EXPECT_EQ(LogCapture::errors().find("not found"), std::string::npos);
}

TEST_F(OpponentCharactersTest, TwoCharactersOfOneTypeShareOneDownloadAndOneAnnouncement) {
    opponents->downloadGamePictures(OpponentCharacters::parse("T1*Flyers*1-5+T1*Flyers*1-6"));

    EXPECT_EQ(LogCapture::count(LogCapture::errors(), "Flyers\\GamePic.gif not found"), 2);
    ASSERT_EQ(opponents->downloads().size(), 1u);
    EXPECT_EQ(opponents->downloads()[0]->pictureName(), "Flyers\\GamePic.gif");
    ASSERT_TRUE(waitUntil([&] { return allDownloaded(); }));
    check();

    EXPECT_EQ(testsupport::readFile(picture("Flyers")), "GIF89aFlyers");
    EXPECT_FALSE(fs::exists(picture("Flyers") + ".tmp"));
    ASSERT_EQ(arrivals.seen.size(), 1u);
    EXPECT_EQ(arrivals.seen[0].typeId, "T1");
    EXPECT_EQ(arrivals.seen[0].picturePath, opponents->downloads()[0]->tempPath());
    EXPECT_EQ(game->timerCount(), 0u);
    EXPECT_EQ(server.targets().size(), 1u);

    // Processed downloads are not announced again.
    check();
    EXPECT_EQ(arrivals.seen.size(), 1u);
}

TEST_F(OpponentCharactersTest, DownloadThatFinishesBetweenChecksArrivesAtTheNextOne) {
    opponents->downloadGamePictures(OpponentCharacters::parse("T3*Held*3-1"));
    ASSERT_TRUE(waitUntil([&] { return server.targets().size() == 1; }));
    check();
    EXPECT_TRUE(arrivals.seen.empty());
    EXPECT_EQ(game->timerCount(), 1u);
    EXPECT_NE(LogCapture::trace().find("onCheckSilentDownloadsEv():3"), std::string::npos);

    release();
    ASSERT_TRUE(waitUntil([&] { return allDownloaded(); }));
    check();
    ASSERT_EQ(arrivals.seen.size(), 1u);
    EXPECT_EQ(arrivals.seen[0].typeId, "T3");
    EXPECT_EQ(testsupport::readFile(picture("Held")), "GIF89aHeld");
    EXPECT_EQ(game->timerCount(), 0u);
}

TEST_F(OpponentCharactersTest, FinishedFileThatIsGoneIsReportedAndTriedAgain) {
    opponents->downloadGamePictures(OpponentCharacters::parse("T1*Flyers*1-5"));
    ASSERT_TRUE(waitUntil([&] { return allDownloaded(); }));
    const std::string tempPath = picture("Flyers") + ".tmp";
    fs::rename(tempPath, tempPath + ".aside");

    check();
    const std::string line =
        "There was a problem downloading the file " + opponents->downloads()[0]->tempPath();
    EXPECT_EQ(LogCapture::count(LogCapture::errors(), line), 1);
    EXPECT_TRUE(arrivals.seen.empty());
    EXPECT_EQ(game->timerCount(), 1u);

    fs::rename(tempPath + ".aside", tempPath);
    check();
    EXPECT_EQ(arrivals.seen.size(), 1u);
    EXPECT_EQ(game->timerCount(), 0u);
}

TEST_F(OpponentCharactersTest, TypeFolderThatLeavesTheDataFolderGetsNoFolderAndNoDownload) {
    for (const std::string folderName : {"..\\x", "../x", "Flyers\\..\\..\\x", "\\x", "C:\\x", ""}) {
        OpponentCharacters refused(*game, dataPath());
        refused.downloadGamePictures({{.characterId = "9-1", .typeId = "T9", .typeFolder = folderName}});
        ASSERT_EQ(refused.getOpponentDedu().size(), 1u) << folderName;
        EXPECT_EQ(refused.getOpponentDedu()[0]->getId(), "9-1");
        EXPECT_TRUE(refused.downloads().empty()) << folderName;
    }
    EXPECT_FALSE(fs::exists(folder.path() / "x"));
    EXPECT_FALSE(fs::exists("x"));
    std::vector<std::string> inData;
    for (const auto& entry : fs::directory_iterator(dataPath())) {
        inData.push_back(entry.path().filename().string());
    }
    std::sort(inData.begin(), inData.end());
    EXPECT_EQ(inData, (std::vector<std::string> {"TEXTSTRING", "schema.ini"}));
    EXPECT_EQ(LogCapture::count(LogCapture::errors(), "refused type folder"), 6);
    EXPECT_TRUE(server.targets().empty());
}

} // namespace
