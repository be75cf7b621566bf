// The hub's Demo module: the camera path it reads, the game it starts from the factory's answers,
// what leaving it gives back, and the shipped demo played without a display.

#include "HeadlessGame.h"

#include "arena/game/Demo.h"
#include "arena/game/Scripter.h"
#include "arena/game/VGGame.h"
#include "arena/game/WLCamera.h"
#include "arena/standin/StandInCockpitViewer.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/catalogue/Wub.h"
#include "core/events/OnlineEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using arenatest::HeadlessGame;

// Answers the factory's questions from a table by level; or fails as the real one can.
class FakeFactory : public EventTarget {
public:
    explicit FakeFactory(GlobalControl& root) : EventTarget(&root, "FakeFactory") {}
    // Answers by filling in the event it was given, so the asker reads the result from its own
    // object. The id check has to come first, since the cast below relies on it.
    void execEvent(Event& event) override {
        if (event.getId() != SelectMultipleDEDuAtFactory::id) {
            return;
        }
        auto& ask = static_cast<SelectMultipleDEDuAtFactory&>(event);
        // Noted before a possible throw, so failed questions are recorded too.
        asked.emplace_back(ask.level, ask.count);
        if (fail) {
            throw Exception("Error at Downloader/504:not enough dedu LEVELWUBPOSITIONS for levelLVL_1");
        }
        // A level missing from the table gets an empty list, which stands for a factory with
        // nothing to offer.
        ask.answers = answers[ask.level];
    }

    // Static because the root creates the factory through withFakeFactory and the tests get no
    // pointer to it. The values outlive a test, so SetUp has to reset them.
    static inline std::map<int, std::vector<FactoryTypeRecord>> answers;
    static inline bool fail = false;
    static inline std::vector<std::pair<int, int>> asked;
};

// Gives the first count records; count must be from 0 to 4, as the range would otherwise run past
// the list.
std::vector<FactoryTypeRecord> demoTypes(int count) {
    // Type ids and folders of the demo installation.
    const std::vector<FactoryTypeRecord> all {{"Bumble", "Bumble", "Bumble"},
                                              {"Clover", "Clover", "Clover"},
                                              {"Puddle", "Puddle", "Puddle"},
                                              {"Kiwi", "Kiwi", "Kiwi"}};
    return {all.begin(), all.begin() + count};
}

GlobalControlComponents withFakeFactory() {
    GlobalControlComponents parts;
    parts.downloader = [](GlobalControl& root) { return std::make_unique<FakeFactory>(root); };
    return parts;
}

// Members are built in the order they are declared: settingsPath needs folder, and run, being
// first, is destroyed last. A demo is a local of the test body and is gone before any of them.
class DemoModuleTest : public testing::Test {
protected:
    void SetUp() override {
        // The factory reads this table only when it is asked, so a test may still change it up to
        // its call of openDemo.
        FakeFactory::answers = {{1, demoTypes(4)}, {4, demoTypes(4)}};
        FakeFactory::fail = false;
        FakeFactory::asked.clear();
        std::ofstream(settingsPath) << "[CLIENTINFO]\nTOGGLE_CORD=40, 152, 720, 304\n";
    }
    // Opens the module in the order active first, client second. The factory is asked in the
    // process, so when this returns the game either exists or has failed to start, and game()
    // tells which.
    std::unique_ptr<Demo> openDemo() {
        ModuleContext context;
        context.root = run.root.get();
        auto demo = std::make_unique<Demo>(context, withArenaPresentation(withArenaMechanics({})));
        run.root->setActiveModule(demo.get());
        demo->createClient("Toggle", IniFile(settingsPath.string()), false);
        return demo;
    }
    // The root was given a plain pointer, so it has to let go of the module before the module is
    // destroyed.
    void closeDemo(std::unique_ptr<Demo>& demo) {
        run.root->setActiveModule(nullptr);
        demo.reset();
    }

    HeadlessGame run {{}, withFakeFactory()};
    testsupport::TempDir folder;
    std::filesystem::path settingsPath {folder.file("Demo.ini")};
};

TEST(DemoCameraPath, ThePathEndsAtTheFirstZeroPoint) {
    const testsupport::TempDir folder;
    const struct {
        const char* script;
        std::size_t points;
        Vec3d lookAt;
        // Without a script there are no points and the time is 2 seconds. In the second case
        // Location1 is already zero, so 5,5,5 is not reached; in the third Location3 ends the path
        // after two points and Location4 is ignored.
        double seconds;
    } cases[] = {
        {"", 0, {0, 0, 0}, 2.0},
        {"[CameraPath]\nLocation1=0,0,0\nLocation2=5,5,5\n", 0, {0, 0, 0}, 2.0},
        {"[CameraPath]\nLocation1=1,2,3\nLocation2=4,5,6\nLocation3=0,0,0\nLocation4=7,8,9\nlookAtPt=0,1,0\n"
         "timeToComplete=12\n",
         2,
         {0, 1, 0},
         12.0},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read; each case overwrites the one before.
        std::ofstream(folder.file("DemoScript.ini")) << c.script;
        const Demo::CameraPath path = Demo::readCameraPath(folder.file("DemoScript.ini"));
        EXPECT_EQ(path.points.size(), c.points) << c.script;
        EXPECT_EQ(path.lookAt.y, c.lookAt.y) << c.script;
        EXPECT_EQ(path.seconds, c.seconds) << c.script;
    }
    // Each record becomes id, folder, L with its index, and the last field, joined by stars and
    // closed by a plus, the last record included.
    EXPECT_EQ(Demo::opponentList({{"A", "a", "x"}, {"B", "b", "y"}}), "A*a*L0*x+B*b*L1*y+");
}

TEST_F(DemoModuleTest, TheDemoPlaysLevelOneWithTheFactorysCharactersAndLeavingGivesTheLevelBack) {
    // Level 3 differs from the level 1 the demo plays, so the check after closing can tell a
    // restored level from one that was left behind.
    run.root->setLevels(3, 3);
    auto demo = openDemo();
    EXPECT_EQ(FakeFactory::asked, (std::vector<std::pair<int, int>> {{1, 4}, {4, -1}}));
    VGGame* game = demo->game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(VGGame::current(), game);
    EXPECT_TRUE(game->isDemo());
    EXPECT_EQ(game->currentLevel(), 1);
    ASSERT_NE(demo->scripter(), nullptr);
    std::vector<std::string> opponents;
    for (const Wub* wub : game->getOpponentDedu()) {
        opponents.push_back(wub->getId());
    }
    // The ids follow the order of the factory's answers, as in opponentList, and not the type
    // names.
    EXPECT_EQ(opponents, (std::vector<std::string> {"L0", "L1", "L2", "L3"}));
    // The camera flies the demo's path at once.
    EXPECT_EQ(game->camera()->mode(), 4);

    closeDemo(demo);
    EXPECT_EQ(VGGame::current(), nullptr);
    EXPECT_EQ(run.root->currentLevel(), 3) << "the highest level reached comes back";
}

// Three openings in one test, each closed before the next. Changes to the table carry over: level
// 1 still has its two answers in the second case, so it is the empty answer for level 4 that stops
// the game there.
TEST_F(DemoModuleTest, FewerAnswersPlayWithWhatThereIsAndNoneOrAFailureStartNoGame) {
    FakeFactory::answers[1] = demoTypes(2);
    auto demo = openDemo();
    ASSERT_NE(demo->game(), nullptr);
    EXPECT_EQ(demo->game()->getOpponentDedu().size(), 2U);
    closeDemo(demo);

    FakeFactory::answers[4] = {};
    demo = openDemo();
    EXPECT_EQ(demo->game(), nullptr);
    EXPECT_NE(run.errors().find("the demo game does not start"), std::string::npos);
    closeDemo(demo);

    FakeFactory::fail = true;
    // Has to exist before the demo opens, since the factory's exception ends in a message box
    // during openDemo. The case before reports to the error log instead.
    const testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    demo = openDemo();
    EXPECT_EQ(demo->game(), nullptr);
    EXPECT_EQ(VGGame::current(), nullptr);
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_NE(boxes.asked()[0].text.find("not enough dedu"), std::string::npos);
    closeDemo(demo);
}

// The seconds of an Event line "s,Name".
double secondsOf(const std::string& line) {
    // For "12.5,ScripterLoopEv" this gives 12.5. Text that does not start with a number makes stod
    // throw, which fails the test.
    return std::stod(line.substr(0, line.find(',')));
}

// Works out the expected times from the shipped script itself, then plays the demo and compares,
// so the script can be retimed without touching the numbers here.
TEST_F(DemoModuleTest, TheShippedDemoFliesItsPathShowsItsMessagesAndLoops) {
    const IniFile script(run.gameFolder() + "DemoScript.ini");
    // Minus one means not found, which the assertions after the loop turn into a failure.
    double firstModeChange = -1;
    double loopAt = -1;
    std::string firstMessage;
    double firstMessageAt = -1;
    // Events are numbered from 1 without gaps: the first section without an Event line ends the
    // search.
    for (int k = 1;; ++k) {
        const std::string section = "Event" + std::to_string(k);
        const std::string line = script.readString(section, "Event", "");
        if (line.empty()) {
            break;
        }
        const std::string eventName = line.substr(line.find(',') + 1);
        const bool flyingThePath = script.readString(section, "EventARGS", "") == "4";
        // Mode 4 is the flight along the path, so an event that sets it again does not count as
        // leaving; only the first change to another mode is kept.
        if (eventName == "SetCameraModeEv" && !flyingThePath && firstModeChange < 0) {
            firstModeChange = secondsOf(line);
        } else if (eventName == "MessageOnGameWndEv" && firstMessage.empty()) {
            firstMessage = script.readString(section, "Text", "");
            firstMessageAt = secondsOf(line);
        } else if (eventName == "ScripterLoopEv") {
            loopAt = secondsOf(line);
        }
    }
    ASSERT_GT(firstModeChange, 0) << "the shipped script leaves the path for another view";
    ASSERT_FALSE(firstMessage.empty()) << "the shipped script shows messages";
    ASSERT_GT(loopAt, firstMessageAt) << "the shipped script loops";

    auto demo = openDemo();
    ASSERT_NE(demo->game(), nullptr);
    VGGame& game = *demo->game();
    // Long enough for the first message to come round again, with 2 seconds to spare: a loop at 70
    // and a message at 3 give 75, while a loop at 40 leaves the minimum of 60.
    const double end = std::max(60.0, loopAt + firstMessageAt + 2.0);
    while (theClock().time() < end && demo->game() != nullptr) {
        // The check stops one step before the change, because the pass that reaches that time may
        // already have switched the mode.
        if (theClock().time() < firstModeChange - HeadlessGame::step) {
            ASSERT_EQ(game.camera()->mode(), 4) << "at " << theClock().time();
        }
        ASSERT_TRUE(run.idle->gameIdlePass());
    }
    EXPECT_EQ(run.errors(), "");
    auto* cockpit = dynamic_cast<StandInCockpitViewer*>(game.cockpitViewer());
    ASSERT_NE(cockpit, nullptr);
    std::vector<double> shown;
    for (const auto& message : cockpit->messages()) {
        // Messages are matched by text, so the count of two below needs a text that the script
        // shows once per round.
        if (message.text == firstMessage) {
            shown.push_back(message.time);
        }
    }
    ASSERT_EQ(shown.size(), 2U) << "once, then again after the loop";
    EXPECT_NEAR(shown[0], firstMessageAt, 2 * HeadlessGame::step);
    // One step more of tolerance than above, as this time is the sum of two script times, each met
    // only at a pass.
    EXPECT_NEAR(shown[1], loopAt + firstMessageAt, 3 * HeadlessGame::step);
    closeDemo(demo);
}

} // namespace
