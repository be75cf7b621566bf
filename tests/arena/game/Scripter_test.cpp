#include "arena/game/Scripter.h"

#include "arena/game/ScriptFields.h"
#include "core/events/AgentEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "platform/FileSystem.h"

#include "arena/game/EventCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double step = 1.0 / 64;

// Keeps what is posted to it instead of firing it, with the clock time of the post.
class RecordingTarget : public EventTarget {
public:
    struct Posted {
        std::unique_ptr<Event> event;
        double at {0};
        double fireTime {0};
        double period {0};
    };

    RecordingTarget() : EventTarget(nullptr, "GlobalControl") {}

    int addTimer(std::unique_ptr<Event> event, double fireTime, double period) override {
        posted.push_back({std::move(event), theClock().time(), fireTime, period});
        return static_cast<int>(posted.size());
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Posted& p : posted) {
            result.emplace_back(p.event->getName());
        }
        return result;
    }
    // The posted events of one class, in order.
    template <class Ev>
    std::vector<const Ev*> all() const {
        std::vector<const Ev*> result;
        for (const Posted& p : posted) {
            if (const auto* event = dynamic_cast<const Ev*>(p.event.get())) {
                result.push_back(event);
            }
        }
        return result;
    }
    std::vector<double> timesOf(const std::string& name) const {
        std::vector<double> result;
        for (const Posted& p : posted) {
            if (p.event->getName() == name) {
                result.push_back(p.at);
            }
        }
        return result;
    }

    std::vector<Posted> posted;
};

class ScripterTest : public ::testing::Test {
protected:
    void SetUp() override {
        theClock().setFixedStep(true, step);
        theClock().reset(0);
    }
    void TearDown() override {
        theClock().reset(0);
        theClock().setFixedStep(false, 0);
    }

    // Each case of a table writes its files into a folder of its own: a settings file rewritten
    // within one clock tick of the file system may keep its size and time and read as before.
    void useFreshFolder() {
        m_current = folder.path() / ("case" + std::to_string(++m_cases));
        std::filesystem::create_directories(m_current);
    }
    std::string folderPath() const { return m_current.string() + "/"; }
    void writeScript(const std::string& text) const {
        testsupport::writeFile(m_current / Scripter::scriptFileName, text);
    }
    void writeLoads(const std::string& text) const {
        testsupport::writeFile(m_current / Scripter::loadFileName, text);
    }
    // A fresh folder, clock and target for the next case of a table.
    void nextCase() {
        useFreshFolder();
        target.posted.clear();
        theClock().reset(0);
    }
    // Plays the script for the given seconds of game clock, one fixed step per tick.
    void run(Scripter& scripter, double seconds) const {
        if (!theClock().isRunning()) {
            ADD_FAILURE() << "the clock stands still";
            return;
        }
        const double end = theClock().time() + seconds;
        while (theClock().time() < end) {
            theClock().update();
            scripter.tick();
        }
    }
    // The text of the Exception the action throws, or "" when it throws none.
    static std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const Exception& error) {
            return error.text();
        }
        return {};
    }

    testsupport::TempDir folder;
    RecordingTarget target;

private:
    std::filesystem::path m_current {folder.path()};
    int m_cases {0};
};

TEST_F(ScripterTest, ScriptWithoutAFirstEventSchedulesNothing) {
    const struct {
        const char* what;
        const char* script; // nullptr: no file at all
    } cases[] = {
        {"no file", nullptr},
        {"no first section", "[Event2]\nEvent=0.1,StartTutorialEv\n"},
        {"empty first event", "[Event1]\nEvent=\n[Event2]\nEvent=0.1,StartTutorialEv\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        if (c.script != nullptr) {
            writeScript(c.script);
        }
        Scripter scripter(folderPath(), &target);
        scripter.start();
        EXPECT_EQ(scripter.timerCount(), 0U);
        run(scripter, 1.0);
        EXPECT_TRUE(target.posted.empty());
    }
}

TEST_F(ScripterTest, EventsFireAtTheirTimesInSectionOrderAsNextTickPosts) {
    writeScript("[Event1]\nEvent=0.5,SetCameraModeEv\nEventARGS=4\n"
                "[Event2]\nEvent=0.5,StartGameDemoEv\nEventARGS=1\n"
                "[Event3]\nEvent=1.25,SetLightEv\nEventARGS=5 0.5 0.25 1\n");
    Scripter scripter(folderPath(), &target);
    theClock().start();
    run(scripter, 0.25); // the clock restarts at 0 with the script
    scripter.start();
    EXPECT_EQ(theClock().time(), 0.0);
    run(scripter, 2.0);

    ASSERT_EQ(target.names(),
              (std::vector<std::string> {"SetCameraModeEv", "StartGameDemoEv", "SetLightEv"}));
    EXPECT_EQ(target.posted[0].at, 0.5);
    EXPECT_EQ(target.posted[1].at, 0.5);
    EXPECT_EQ(target.posted[2].at, 1.25);
    for (const RecordingTarget::Posted& p : target.posted) {
        EXPECT_EQ(p.fireTime, 0.0);
        EXPECT_EQ(p.period, 0.0);
    }
    const auto* mode = target.all<SetCameraModeEv>().at(0);
    EXPECT_EQ(mode->mode, 4);
    EXPECT_EQ(mode->hopBudget(), 2);
    const auto* demo = target.all<StartGameDemoEv>().at(0);
    EXPECT_EQ(demo->value, 1);
    EXPECT_EQ(demo->hopBudget(), 1);
    const auto* light = target.all<SetLightEv>().at(0);
    EXPECT_EQ(light->slot, 5);
    EXPECT_EQ(light->colour.x, 0.5);
    EXPECT_EQ(light->colour.y, 0.25);
    EXPECT_EQ(light->colour.z, 1.0);
    EXPECT_EQ(scripter.timerCount(), 0U);
}

TEST_F(ScripterTest, UnknownNamesAreSkippedAndTheScriptGoesOn) {
    writeScript("[Event1]\nEvent=0.1,NoSuchEv\nEventARGS=not even read\n"
                "[Event2]\nEvent=0.2,setLightEv\nEventARGS=1 1 1 1\n"
                "[Event3]\nEvent=0.3,StartTutorialEv\nEventARGS=whatever\n");
    Scripter scripter(folderPath(), &target);
    scripter.start();
    run(scripter, 1.0);
    EXPECT_EQ(target.names(), std::vector<std::string> {"StartTutorialEv"});
}

TEST_F(ScripterTest, EveryScriptNameBuildsItsEvent) {
    writeScript("[Event1]\nEvent=0,AddMusicEv\nEventARGS=Sounds\\Background2.mp3 3\n"
                "[Event2]\nEvent=0,PlayMusicEv\nEventARGS=Sounds\\Background2.mp3 0.7 2 1\n"
                "[Event3]\nEvent=0,AddLightEv\nEventARGS=6 DemoLight 0 -1 0.5 1 0.75 0.25\n"
                "[Event4]\nEvent=0,AddTextureEv\nEventARGS=12 0 NoAlpha FX\\Text\\title.gif\n"
                "[Event5]\nEvent=0,PlayTextureEv\nEventARGS=12 3 50 25 1.5\n"
                "[Event6]\nEvent=0,PlayOutTextureEv\nEventARGS=12 4\n");
    Scripter scripter(folderPath(), &target);
    scripter.start();
    run(scripter, step);

    ASSERT_EQ(target.posted.size(), 6U);
    const auto* music = target.all<AddMusicEv>().at(0);
    EXPECT_EQ(music->fileName, "Sounds\\Background2.mp3");
    EXPECT_EQ(music->musicId, 3);
    const auto* play = target.all<PlayMusicEv>().at(0);
    EXPECT_EQ(play->fileName, "Sounds\\Background2.mp3");
    EXPECT_EQ(play->musicId, PlayMusicEv::byName);
    EXPECT_DOUBLE_EQ(play->volume, 0.7f);
    EXPECT_EQ(play->action, 2);
    EXPECT_TRUE(play->loop);
    const auto* light = target.all<AddLightEv>().at(0);
    EXPECT_EQ(light->slot, 6);
    EXPECT_EQ(light->name, "DemoLight");
    EXPECT_EQ(light->position.y, -1.0);
    EXPECT_EQ(light->position.z, 0.5);
    EXPECT_EQ(light->colour.x, 1.0);
    EXPECT_EQ(light->colour.z, 0.25);
    const auto* texture = target.all<AddTextureEv>().at(0);
    EXPECT_EQ(texture->textureId, "12");
    EXPECT_FALSE(texture->solid);
    EXPECT_EQ(texture->alphaSource, "NoAlpha");
    EXPECT_EQ(texture->fileName, "FX\\Text\\title.gif");
    const auto* shown = target.all<PlayTextureEv>().at(0);
    EXPECT_EQ(shown->textureId, 12);
    EXPECT_EQ(shown->entryType, 3);
    EXPECT_EQ(shown->position.x, 50.0);
    EXPECT_EQ(shown->position.y, 25.0);
    EXPECT_EQ(shown->position.z, 1.5);
    const auto* out = target.all<PlayOutTextureEv>().at(0);
    EXPECT_EQ(out->textureId, 12);
    EXPECT_EQ(out->exitType, 4);
}

TEST_F(ScripterTest, LoopToTheFirstEventRepeatsTimedFromTheJump) {
    writeScript("[Event1]\nEvent=0.5,SetLightEv\nEventARGS=4 1 1 1\n"
                "[Event2]\nEvent=1.0,ScripterLoopEv\nEventARGS=1\n");
    Scripter scripter(folderPath(), &target);
    scripter.start();
    run(scripter, 2.2);
    // Event 1 is due at each jump, the jump 0.5 s after it.
    EXPECT_EQ(target.timesOf("SetLightEv"), (std::vector<double> {0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(target.posted.size(), 4U);
    EXPECT_EQ(scripter.baseTime(), 1.5);
    EXPECT_EQ(scripter.timerCount(), 1U);
}

TEST_F(ScripterTest, LoopToAMissingEventEndsTheScript) {
    writeScript("[Event1]\nEvent=0.5,SetLightEv\nEventARGS=4 1 1 1\n"
                "[Event2]\nEvent=1.0,ScripterLoopEv\nEventARGS=7\n"
                "[Event3]\nEvent=1.5,StartTutorialEv\n");
    Scripter scripter(folderPath(), &target);
    scripter.start();
    run(scripter, 3.0);
    EXPECT_EQ(target.names(), std::vector<std::string> {"SetLightEv"});
    EXPECT_EQ(scripter.timerCount(), 0U);
}

TEST_F(ScripterTest, LoopForwardSkipsTheEventsBetween) {
    writeScript("[Event1]\nEvent=0.5,ScripterLoopEv\nEventARGS=3\n"
                "[Event2]\nEvent=0.6,SetLightEv\nEventARGS=4 1 1 1\n"
                "[Event3]\nEvent=2.0,StartTutorialEv\n"
                "[Event4]\nEvent=2.25,StartGameDemoEv\nEventARGS=1\n");
    Scripter scripter(folderPath(), &target);
    scripter.start();
    run(scripter, 1.0);
    EXPECT_EQ(target.names(), (std::vector<std::string> {"StartTutorialEv", "StartGameDemoEv"}));
    EXPECT_EQ(target.timesOf("StartTutorialEv"), std::vector<double> {0.5});
    EXPECT_EQ(target.timesOf("StartGameDemoEv"), std::vector<double> {0.75});
}

TEST_F(ScripterTest, MessageTakesTextColourPositionAndStyle) {
    const struct {
        const char* arguments;
        int colour;
    } cases[] = {
        {"2.5 40 300 255 128 1 36 8 1", 255 + 128 * 256 + 65536},
        // Each colour value keeps its low byte only.
        {"2.5 40 300 511 256 -1 36 8 1", 255 + 0 * 256 + 255 * 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        nextCase();
        writeScript(std::string("[Event1]\nEvent=0,MessageOnGameWndEv\nEventARGS=") + c.arguments +
                    "\nText=Catch the Dedu in their pods!\n");
        Scripter scripter(folderPath(), &target);
        scripter.start();
        run(scripter, step);
        ASSERT_EQ(target.posted.size(), 1U);
        const auto* message = target.all<MessageOnGameWndEv>().at(0);
        EXPECT_EQ(message->text, "Catch the Dedu in their pods!");
        EXPECT_EQ(message->duration, 2.5);
        EXPECT_EQ(message->colour, c.colour);
        EXPECT_EQ(message->x, 40);
        EXPECT_EQ(message->y, 300);
        EXPECT_EQ(message->size, 36);
        EXPECT_EQ(message->slot, 0);
        EXPECT_EQ(message->effect, 8);
        EXPECT_EQ(message->flags, 1);
    }
}

TEST_F(ScripterTest, CameraPathTakesPointsFromTheNumberedKeys) {
    const struct {
        const char* what;
        const char* keys;
        std::vector<Vec3d> points;
        Vec3d lookAt;
    } cases[] = {
        {"no keys", "", {}, {}},
        {"two lines", "EventARGS0=1 2 3 9 9 9\nEventARGS1=4 5 6 7 8 9\n", {{1, 2, 3}, {4, 5, 6}}, {7, 8, 9}},
        {"stops at the first missing key",
         "EventARGS0=1 2 3 0 0 1\nEventARGS2=4 5 6 7 8 9\n",
         {{1, 2, 3}},
         {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        writeScript(std::string("[Event1]\nEvent=0,SetCameraPathEv\n") + c.keys);
        Scripter scripter(folderPath(), &target);
        scripter.start();
        run(scripter, step);
        ASSERT_EQ(target.posted.size(), 1U);
        const auto* path = target.all<SetCameraPathEv>().at(0);
        ASSERT_EQ(path->points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(path->points[i].x, c.points[i].x);
            EXPECT_EQ(path->points[i].y, c.points[i].y);
            EXPECT_EQ(path->points[i].z, c.points[i].z);
        }
        EXPECT_EQ(path->lookAt.x, c.lookAt.x);
        EXPECT_EQ(path->lookAt.y, c.lookAt.y);
        EXPECT_EQ(path->lookAt.z, c.lookAt.z);
        EXPECT_EQ(path->duration, 1.0);
    }
}

TEST_F(ScripterTest, BadArgumentsThrowWithTheEventLineAndStopTheScript) {
    const struct {
        const char* line;
        const char* arguments;
    } cases[] = {
        {"1.5,AddLightEv", "EventARGS=4 DemoLight 0 -1 0\n"},
        {"1.5,SetCameraModeEv", ""},
        {"1.5,ScripterLoopEv", "EventARGS=first\n"},
        {"1.5,MessageOnGameWndEv", "EventARGS=2.5 40 300\nText=Hello\n"},
        {"1.5,PlayMusicEv", "EventARGS=Sounds\\Background2.mp3 loud 0 1\n"},
        {"1.5,SetCameraPathEv", "EventARGS0=1 2 3 4 5 6\nEventARGS1=1 2 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        nextCase();
        writeScript(std::string("[Event1]\nEvent=") + c.line + "\n" + c.arguments +
                    "[Event2]\nEvent=1.6,StartTutorialEv\n");
        Scripter scripter(folderPath(), &target);
        scripter.start();
        EXPECT_EQ(errorOf([&] { run(scripter, 2.0); }), std::string("event Arguments bad:") + c.line);
        EXPECT_TRUE(target.posted.empty());
        EXPECT_EQ(scripter.timerCount(), 0U);
    }
}

TEST_F(ScripterTest, BadEventLineThrowsWhenItIsScheduled) {
    for (const char* line : {"soon,StartTutorialEv", "1.5 StartTutorialEv", "1.5,"}) {
        SCOPED_TRACE(line);
        nextCase();
        writeScript(std::string("[Event1]\nEvent=") + line + "\n");
        Scripter first(folderPath(), &target);
        EXPECT_EQ(errorOf([&] { first.start(); }), std::string("event Arguments bad:") + line);
        EXPECT_EQ(first.timerCount(), 0U);

        // Met as the next event, it ends the script after the event before it.
        nextCase();
        writeScript(std::string("[Event1]\nEvent=0.5,StartTutorialEv\n[Event2]\nEvent=") + line + "\n");
        Scripter next(folderPath(), &target);
        next.start();
        EXPECT_EQ(errorOf([&] { run(next, 1.0); }), std::string("event Arguments bad:") + line);
        EXPECT_EQ(target.names(), std::vector<std::string> {"StartTutorialEv"});
        EXPECT_EQ(next.timerCount(), 0U);
    }
}

TEST_F(ScripterTest, GameLoadPostsOnlyMusicLightsAndTextures) {
    writeLoads("[Event1]\nEvent=0,AddMusicEv\nEventARGS=Sounds\\Background2.mp3 0\n"
               "[Event2]\nEvent=0,SetLightEv\nEventARGS=4 1 1 1\n"
               "[Event3]\nEvent=5,AddLightEv\nEventARGS=4 DemoLight 0 -1 0 1 1 0.5\n"
               "[Event4]\nEvent=9,AddTextureEv\nEventARGS=7 1 NoAlpha FX\\Text\\text1.gif\n"
               "[Event5]\nEvent=0,PlayMusicEv\nEventARGS=Sounds\\Background2.mp3 1 0 1\n"
               "[Event7]\nEvent=0,AddMusicEv\nEventARGS=Sounds\\Background3.mp3 1\n");
    writeScript("[Event1]\nEvent=0,StartTutorialEv\n");
    Scripter scripter(folderPath(), &target);
    EventCapture<LoadGameEv> child;
    scripter.addEventTarget(&child);

    LoadGameEv load;
    scripter.execEvent(load);

    EXPECT_EQ(target.names(), (std::vector<std::string> {"AddMusicEv", "AddLightEv", "AddTextureEv"}));
    for (const RecordingTarget::Posted& p : target.posted) {
        EXPECT_EQ(p.fireTime, 0.0);
        EXPECT_EQ(p.period, 0.0);
    }
    EXPECT_EQ(target.all<AddMusicEv>().at(0)->musicId, 0);
    EXPECT_EQ(target.all<AddLightEv>().at(0)->name, "DemoLight");
    EXPECT_TRUE(target.all<AddTextureEv>().at(0)->solid);
    // The load neither starts the script nor reaches the scripter's children.
    EXPECT_EQ(scripter.timerCount(), 0U);
    EXPECT_TRUE(child.seen.empty());
    StartGameRunEv other;
    scripter.execEvent(other);
    EXPECT_EQ(target.posted.size(), 3U);
    EXPECT_EQ(scripter.timerCount(), 0U);
}

TEST_F(ScripterTest, BadLoadLineThrows) {
    writeLoads("[Event1]\nEvent=0,AddMusicEv\nEventARGS=Sounds\\Background2.mp3\n");
    Scripter scripter(folderPath(), &target);
    LoadGameEv load;
    EXPECT_EQ(errorOf([&] { scripter.execEvent(load); }), "event Arguments bad:0,AddMusicEv");
    EXPECT_TRUE(target.posted.empty());
}

TEST_F(ScripterTest, PostsAreDroppedOnceTheTargetIsGone) {
    writeScript("[Event1]\nEvent=0.1,StartTutorialEv\n[Event2]\nEvent=0.2,StartTutorialEv\n");
    auto gone = std::make_unique<RecordingTarget>();
    Scripter scripter(folderPath(), gone.get());
    scripter.start();
    gone.reset();
    run(scripter, 0.5);
    EXPECT_EQ(scripter.timerCount(), 0U);
}

// The installation's own script: every name it uses is one the scripter builds (or its jump),
// two minutes of it play without an error, and the second round repeats the first.
TEST_F(ScripterTest, ShippedDemoScriptPlaysAndStartsAgain) {
    const std::string shipped = DEDU_CONTENT_DIR "/WUBNovaWar/";
    const std::set<std::string> built {"AddMusicEv",       "PlayMusicEv",     "AddLightEv",
                                       "SetLightEv",       "AddTextureEv",    "PlayTextureEv",
                                       "PlayOutTextureEv", "StartGameDemoEv", "SetCameraModeEv",
                                       "SetCameraPathEv",  "StartTutorialEv", "MessageOnGameWndEv"};
    const IniFile script(shipped + Scripter::scriptFileName);
    std::vector<std::string> round;
    for (int number = 1;; ++number) {
        const std::string line = script.readString("Event" + std::to_string(number), "Event", "");
        if (line.empty()) {
            break;
        }
        const ScriptFields fields(line, "%f,%s");
        ASSERT_TRUE(fields.complete()) << line;
        if (fields.text(1) != "ScripterLoopEv") {
            EXPECT_TRUE(built.contains(fields.text(1))) << line;
            round.push_back(fields.text(1));
        }
    }
    ASSERT_FALSE(round.empty());

    Scripter scripter(shipped, &target);
    EXPECT_EQ(errorOf([&] {
                  scripter.start();
                  run(scripter, 120.0);
              }),
              "");
    const std::vector<std::string> names = target.names();
    ASSERT_GE(names.size(), 2 * round.size());
    EXPECT_EQ(
        std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(round.size())),
        round);
    EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(round.size()),
                                       names.begin() + static_cast<std::ptrdiff_t>(2 * round.size())),
              round);
    for (const MessageOnGameWndEv* message : target.all<MessageOnGameWndEv>()) {
        EXPECT_FALSE(message->text.empty());
    }
    for (const PlayMusicEv* music : target.all<PlayMusicEv>()) {
        EXPECT_TRUE(std::filesystem::exists(
            platform::fs::resolvePath(DEDU_DEMO_DIR "/WUBNovaWar/" + music->fileName)))
            << music->fileName;
    }
}

// The installation's load list brings in the background music the script plays, under id 0,
// and only files the installation has.
TEST_F(ScripterTest, ShippedLoadListNamesInstalledFiles) {
    Scripter scripter(DEDU_CONTENT_DIR "/WUBNovaWar/", &target);
    LoadGameEv load;
    ASSERT_EQ(errorOf([&] { scripter.execEvent(load); }), "");
    const std::vector<const AddMusicEv*> music = target.all<AddMusicEv>();
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.front()->fileName, "Sounds\\Background2.mp3");
    EXPECT_EQ(music.front()->musicId, 0);
    EXPECT_FALSE(target.all<AddLightEv>().empty());
    std::vector<std::string> files;
    for (const AddMusicEv* each : music) {
        files.push_back(each->fileName);
    }
    for (const AddTextureEv* texture : target.all<AddTextureEv>()) {
        files.push_back(texture->fileName);
    }
    for (const std::string& file : files) {
        EXPECT_TRUE(std::filesystem::exists(platform::fs::resolvePath(DEDU_DEMO_DIR "/WUBNovaWar/" + file)))
            << file;
    }
}

TEST(ScriptFieldsTest, CountsTheFieldsMatchedLikeSscanf) {
    const struct {
        const char* line;
        const char* format;
        int count;
    } cases[] = {
        {"1.5,AddLightEv", "%f,%s", 2},
        {"1.5, AddLightEv", "%f,%s", 2},
        {"1.5 ,AddLightEv", "%f,%s", 1},
        {"1.5,", "%f,%s", 1},
        {"AddLightEv", "%f,%s", 0},
        {"", "%d", 0},
        {"   ", "%s", 0},
        {"2.5", "%d", 1},
        {"2.5 7", "%d %d", 1},
        {"  7", "%d", 1},
        {"+3 -4", "%d %d", 2},
        {"+-3", "%d", 0},
        {"x1", "%d", 0},
        {"1e2 .5 -0.25", "%f %f %f", 3},
        {"4 DemoLight 0 -1 0 1 1 0.5 and more", "%d %s %f %f %f %f %f %f", 8},
        {"4 DemoLight 0 -1 0", "%d %s %f %f %f %f %f %f", 5},
        {"Sounds\\Background2.mp3\t0", "%s %d", 2},
        {"1 2 3 4 5", "%f %f %f %f %f %f", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.format);
        const ScriptFields fields(c.line, c.format);
        EXPECT_EQ(fields.count(), c.count);
        EXPECT_EQ(fields.complete(), c.count == std::ranges::count(std::string_view(c.format), '%'));
    }
}

TEST(ScriptFieldsTest, ReadsTheValuesInTheCLocale) {
    const ScriptFields event("1.5,AddLightEv extra", "%f,%s");
    EXPECT_EQ(event.number(0), 1.5);
    EXPECT_EQ(event.text(1), "AddLightEv");

    const ScriptFields integers("2.5 +3 -4", "%d");
    EXPECT_EQ(integers.integer(0), 2);

    const ScriptFields numbers("1e2 .5 -0.25 0.1", "%f %f %f %f");
    EXPECT_EQ(numbers.number(0), 100.0);
    EXPECT_EQ(numbers.number(1), 0.5);
    EXPECT_EQ(numbers.number(2), -0.25);
    EXPECT_EQ(numbers.number(3), static_cast<double>(0.1f));

    const ScriptFields signs("+3 -4 99999999999", "%d %d %d");
    EXPECT_EQ(signs.integer(0), 3);
    EXPECT_EQ(signs.integer(1), -4);
    EXPECT_EQ(signs.integer(2), std::numeric_limits<int>::max());
}

} // namespace
