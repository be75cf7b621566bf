/*
 * Runs AppStartup inside the test process against a small temporary installation and checks what
 * hub and agent starts build, show, log and release. The fixture writes the tables and profile
 * that start-up reads, and its hooks stand in for the screen, the main frame and the graphics
 * devices while counting calls in fixture members. A test adjusts the fixture or single hooks
 * first, then calls initInstance and checks the result and counters; some go on to exitInstance to
 * check the order of release. Starts within one test share the instances folder, which is how a
 * second start meets the first.
 */
#include "hub/app/AppStartup.h"
#include "hub/app/OlderDatabaseOffer.h"

#include "core/events/HubEvents.h"
#include "core/settings/Log.h"
#include "core/tables/EncryptorDecryptor.h"
#include "platform/Profile.h"

#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Claims to be current without touching GL, so display set-up can run on a machine with no screen.
class AlwaysCurrent : public platform::gfx::GlContext {
public:
    bool makeCurrent() override { return true; }
};

// An installation with the tables start-up reads, a profile pointing at it, and a display set-up
// that needs no GL.
class AppStartupTest : public testing::Test {
protected:
    AppStartupTest() {
        writeFile(install.file("schema.ini"), "[TEXTSTRING]\nCol1=SUBJECT Text\nCol2=STRINGTEXT Text\n\n"
                                              "[GENERALPARAMS]\nCol1=PARAM Text\nCol2=VALUE Text\n");
        // The row's subject carries the language at its end, while the lookup leaves it off:
        // getText("WUBSNAME") finds WUBSNAMEEnglish and gives "Dedu".
        writeFile(install.file("TEXTSTRING"), "SUBJECT,STRINGTEXT\r\n\"WUBSNAMEEnglish\",\"Dedu\"\r\n");
        const std::string params = install.file("GENERALPARAMS");
        writeFile(params, "PARAM,VALUE\r\n\"CURRENTLEVEL\",\"3\"\r\n");
        // Start-up expects this table encrypted, so it is written in the clear first and then
        // encrypted. A test that rewrites the table must repeat both steps.
        EncryptorDecryptor(params, EncryptorDecryptor::copyPath(params)).encrypt();
        ::setenv("DEDU_CONFIG_HOME", profileDir.path().c_str(), 1);
        // Made after DEDU_CONFIG_HOME is set, so that the entries go to the temporary profile
        // folder.
        platform::Profile profile;
        EXPECT_TRUE(profile.writeString("InstallUS", "QuorvanaPath", install.path().string()));
        EXPECT_TRUE(profile.writeString("InstallUS", "3rIdazuPath", install.path().string()));
        // A successful start moves the process into the installation folder, so the folder to
        // return to is kept here.
        startFolder = std::filesystem::current_path();
    }
    ~AppStartupTest() override {
        // Leaves the installation folder before the TempDir members are destroyed, and gives the
        // next test its usual working folder.
        std::filesystem::current_path(startFolder);
        ::unsetenv("DEDU_CONFIG_HOME");
    }

    // Gives a fresh set of hooks that a test may change one by one. They hold a pointer to the
    // fixture, so an AppStartup using them must not outlive it.
    AppStartup::Hooks hooks() {
        AppStartup::Hooks h;
        // Reads the member at the time of the call, so a test can set depth after the hooks are
        // made but before the start.
        h.displayDepth = [this] { return depth; };
        h.raiseMainWindow = [this] { ++raised; };
        h.createMainFrame = [this](GlobalControl&) {
            ++mainFrames;
            return true;
        };
        h.makeDisplaySetup = [this](const std::string& folder) {
            // No error-text function is passed. The device list is one made-up hardware device,
            // and the context is the fixture's own, lent as a plain pointer.
            return std::make_unique<DisplaySetup>(
                folder, nullptr,
                [] {
                    platform::gfx::DeviceInfo device;
                    device.guid = "{11111111-2222-3333-4444-555555555555}";
                    device.hardware = true;
                    return std::optional<std::vector<platform::gfx::DeviceInfo>>({device});
                },
                [this]() -> platform::gfx::GlContext* { return &context; });
        };
        return h;
    }

    testsupport::TempDir install;
    testsupport::TempDir profileDir;
    // Shared by the AppStartup objects of one test and new for the next, so starts in different
    // tests do not see each other.
    testsupport::TempDir instances;
    std::filesystem::path startFolder;
    AlwaysCurrent context;
    // 24 lets a start go ahead; the low colour test sets 8, which is refused.
    int depth {24};
    std::atomic<int> raised {0}; // raised on the running copy's answering thread
    int mainFrames {0};
};

} // namespace

TEST_F(AppStartupTest, HubStartBuildsEverythingAndShutsDown) {
    AppStartup app(hooks(), instances.path().string());
    const AppStartup::Result result = app.initInstance({});
    ASSERT_TRUE(result.run);
    EXPECT_EQ(mainFrames, 1);
    EXPECT_TRUE(app.ready());
    EXPECT_TRUE(app.clientFlag());
    // Asserted rather than expected, because the next lines go through the pointer.
    ASSERT_NE(app.root(), nullptr);
    // The 3 comes from the CURRENTLEVEL row that the fixture encrypted, so this also shows that
    // the table was decrypted.
    EXPECT_EQ(app.root()->maxLevel(), 3);
    EXPECT_EQ(app.root()->getText("WUBSNAME"), "Dedu"); // the text table was loaded
    EXPECT_EQ(std::filesystem::current_path(), install.path());
    // Display set-up writes this file into the folder it is given, so finding it here shows that
    // the hook received the installation folder.
    EXPECT_TRUE(std::filesystem::exists(install.file("DeviceDriver.txt")));
    app.exitInstance();
    EXPECT_EQ(GlobalControl::current(), nullptr);
}

TEST_F(AppStartupTest, SecondStartOfTheSameKindEndsAtOnceAndRaisesTheFirst) {
    // Worked out before the first start, because that start changes the working folder while the
    // log is looked for in the folder the test began in.
    const std::filesystem::path log = std::filesystem::current_path() / "ErrorLog.txt";
    AppStartup first(hooks(), instances.path().string());
    ASSERT_TRUE(first.initInstance({}).run);
    // Puts at least one entry in the log, so that the comparison at the end would notice a second
    // start that emptied the file as well as one that added to it.
    logError("first start is up");
    const std::string logBefore = readFile(log);
    ASSERT_FALSE(logBefore.empty());

    AppStartup second(hooks(), instances.path().string());
    const AppStartup::Result result = second.initInstance({"file.wbp"});
    EXPECT_FALSE(result.run);
    // Giving way to a running copy counts as a normal end, unlike the refused colour depth, which
    // gives a code other than 0.
    EXPECT_EQ(result.exitCode, 0);
    // Both starts count in the same member, so 1 means that the second made no frame.
    EXPECT_EQ(mainFrames, 1);
    // The raise arrives on another thread, possibly after the second initInstance has returned, so
    // the test waits before it compares the count.
    testsupport::waitUntil([&] { return raised > 0; });
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(readFile(log), logBefore);

    // The agent alone may run beside the hub.
    AppStartup agent(hooks(), instances.path().string());
    // Upper case here and mixed case in the next test: the switch is matched without regard to
    // case.
    EXPECT_TRUE(agent.initInstance({"/3RIDAZU"}).run);
    EXPECT_TRUE(agent.agentOnly());
}

TEST_F(AppStartupTest, AgentOnlyStartMakesNoMainFrame) {
    AppStartup app(hooks(), instances.path().string());
    EXPECT_TRUE(app.initInstance({"/3rIdazu"}).run);
    EXPECT_EQ(mainFrames, 0);
    // An agent start reports run as true yet started() stays false, so the two must not be taken
    // for the same thing.
    EXPECT_FALSE(app.started());
}

TEST_F(AppStartupTest, LowColourDepthIsShownAndEndsTheStart) {
    depth = 8;
    // Must exist before the start, so that the box is answered and recorded without a user.
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    AppStartup app(hooks(), instances.path().string());
    const AppStartup::Result result = app.initInstance({});
    EXPECT_FALSE(result.run);
    EXPECT_NE(result.exitCode, 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              std::string(AppStartup::colourTooLow) + "\nYou might want to restart your computer");
    EXPECT_EQ(answers.asked()[0].caption, ""); // before the text table was read
    EXPECT_EQ(mainFrames, 0);
}

TEST_F(AppStartupTest, MissingLevelRowStopsTheStartWithItsText) {
    const std::string params = install.file("GENERALPARAMS");
    // Leaves the heading without rows, so the table can still be read and the missing CURRENTLEVEL
    // row is what stops the start.
    writeFile(params, "PARAM,VALUE\r\n");
    EncryptorDecryptor(params, EncryptorDecryptor::copyPath(params)).encrypt();
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    AppStartup app(hooks(), instances.path().string());
    EXPECT_FALSE(app.initInstance({}).run);
    ASSERT_EQ(answers.asked().size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test; whatever follows the prefix is left open.
    EXPECT_EQ(answers.asked()[0].text.rfind(
                  "Error at GlobalControl/487:CURRENTLEVEL missing from GENERALPARAMS", 0),
              0u);
}

TEST_F(AppStartupTest, ServerFlagReachesTheTreeAsSetClientEv) {
    // A target in the GUI target's slot sees every event the root delivers.
    class Listener : public EventTarget {
    public:
        explicit Listener(std::vector<int>& seen) : EventTarget(nullptr, "GUIEventTarget"), m_seen(seen) {}
        void execEvent(Event& event) override {
            // The base class handles the event first, so listening does not replace the target's
            // normal work.
            EventTarget::execEvent(event);
            if (event.getId() == static_cast<int>(EventId::SetClientEv)) {
                // The cast is sound because the id was compared just before; the flag is noted as
                // 1 for client and 0 for server.
                m_seen.push_back(static_cast<const SetClientEv&>(event).client ? 1 : 0);
            }
        }

    private:
        std::vector<int>& m_seen;
    };
    // The first pair names its type and the second takes it over. With "-s" the tree must hear 0,
    // with no arguments 1.
    for (const auto& [args, expected] : {std::pair<std::vector<std::string>, int> {{"-s"}, 0}, {{}, 1}}) {
        // Declared before the app, so it outlives the listener that writes to it through a
        // reference.
        std::vector<int> seen;
        AppStartup::Hooks h = hooks();
        h.components.guiEventTarget = [&seen](GlobalControl&) { return std::make_unique<Listener>(seen); };
        AppStartup app(h, instances.path().string());
        ASSERT_TRUE(app.initInstance(args).run);
        // Comparing the whole vector also demands that the event came exactly once in this start.
        EXPECT_EQ(seen, std::vector<int> {expected});
        app.exitInstance();
    }
}

TEST(AppStartupArguments, AgentOnlyAndClientFlags) {
    EXPECT_TRUE(AppStartup::isAgentOnlyStart({"/3RIDAZU"}));
    // Behind another argument the agent switch is not recognised.
    EXPECT_FALSE(AppStartup::isAgentOnlyStart({"x", "/3rIdazu"}));
    // Unlike the agent switch, the server switch also counts in second place, as "-x", "-S" shows.
    // It needs its leading sign: a bare "s" leaves the client flag true.
    const struct {
        std::vector<std::string> args;
        bool client;
    } cases[] = {{{}, true}, {{"-s"}, false}, {{"/Server"}, false}, {{"s"}, true}, {{"-x", "-S"}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(AppStartup::clientFlagFrom(c.args), c.client);
    }
}

TEST_F(AppStartupTest, OlderCollectionThatCannotBeMovedIsShownOnceAndTheHubStillStarts) {
    const std::filesystem::path log = std::filesystem::current_path() / "ErrorLog.txt";
    testsupport::TempDir older; // holds a characters table but no WUBTYPES
    writeFile(older.file("SBUW"), "scrambled characters");
    platform::Profile profile;
    // The older collection is entered under "Install", while the hub's own installation stays
    // under "InstallUS", so the start still finds its tables.
    ASSERT_TRUE(profile.writeString("Install", "QuorvanaPath", older.path().string()));

    AppStartup::Hooks h = hooks();
    // Counts over both starts below, since they use the same hooks: 1 after the hub, 2 after the
    // agent.
    int offers = 0;
    h.offerOlderDatabase = [&](GlobalControl& root) {
        ++offers;
        EXPECT_EQ(root.getText("WUBSNAME"), "") << "offered before the catalogue and texts are loaded";
        OlderDatabaseOffer::Hooks dialogs;
        dialogs.ask = [] {
            return std::optional<OlderDatabaseOffer::Answer>({OlderDatabaseOffer::answerYes, 0});
        };
        // Runs the real offer with the question answered yes, so the copy is truly tried and fails
        // on the missing table.
        OlderDatabaseOffer(root.profile(), root.dataPath(), dialogs).offerOlderDatabase();
    };
    const testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    AppStartup app(h, instances.path().string());
    const AppStartup::Result result = app.initInstance({});

    EXPECT_EQ(offers, 1);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text,
              "CopyFile could not copy new_wubtypes\nYou might want to restart your computer");
    EXPECT_NE(readFile(log).find("CopyFile could not copy new_wubtypes"), std::string::npos);
    // The failed copy has been shown and logged, but it must not end the start: the frame is made
    // and the texts are loaded as usual.
    EXPECT_TRUE(result.run);
    EXPECT_TRUE(app.ready());
    EXPECT_EQ(mainFrames, 1);
    EXPECT_EQ(app.root()->getText("WUBSNAME"), "Dedu");
    app.exitInstance();

    // The desktop agent alone offers too (the failed move left the question open), and starts.
    AppStartup agent(h, instances.path().string());
    EXPECT_TRUE(agent.initInstance({"/3rIdazu"}).run);
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(boxes.asked().size(), 2u);
    agent.exitInstance();
}

namespace {

// Notes how start-up made, started and ended it.
class NotingScheduler : public PopUpScheduler {
public:
    // Keeps a reference, so the notes must outlive the scheduler; the test declares them before
    // the AppStartup.
    explicit NotingScheduler(std::vector<std::string>& notes) : m_notes(notes) {}
    // Looks at the current root at the moment of deletion, so the note records which of the two
    // went first.
    ~NotingScheduler() override {
        m_notes.push_back(GlobalControl::current() == nullptr ? "deleted after the root"
                                                              : "deleted before the root");
    }
    void create() override {
        m_notes.push_back(GlobalControl::current() != nullptr ? "created with the root"
                                                              : "created without root");
    }
    // The remaining overrides return neutral values, because the test judges by the notes.
    std::string getPopText(const std::string&, bool&) const override { return {}; }
    bool addPopRow(const DbTable&) override { return true; }
    int onAreYouMe(int) const override { return 0; }

private:
    std::vector<std::string>& m_notes;
};

} // namespace

TEST_F(AppStartupTest, BothStartsMakeTheSchedulerOfTheirKindAndEndItAfterTheRoot) {
    struct Case {
        std::vector<std::string> args;
        const char* kind;
    };
    const Case cases[] = {{{}, "hub"}, {{"/3rIdazu"}, "agent"}};
    for (const Case& c : cases) {
        std::vector<std::string> notes;
        AppStartup::Hooks h = hooks();
        // The kind is noted when the scheduler is made, so it must come before the note from
        // create().
        h.makeScheduler = [&notes](bool agentOnly) {
            notes.push_back(agentOnly ? "agent" : "hub");
            return std::make_unique<NotingScheduler>(notes);
        };
        AppStartup app(h, instances.path().string());
        ASSERT_TRUE(app.initInstance(c.args).run) << c.kind;
        EXPECT_NE(app.scheduler(), nullptr);
        app.exitInstance();
        EXPECT_EQ(app.scheduler(), nullptr);
        // The full list fixes number and order: one scheduler made, created while the root exists,
        // and deleted once the root has gone.
        EXPECT_EQ(notes,
                  (std::vector<std::string> {c.kind, "created with the root", "deleted after the root"}));
    }
}

// The level cache is made once the profiler exists and before the main frame, and lives until
// the root has gone.
TEST_F(AppStartupTest, LevelCacheIsMadeAfterTheProfilerAndReleasedAfterTheRoot) {
    platform::Profile profile;
    ASSERT_TRUE(profile.writeInt("InstallUS", "StartProfiler", 1)); // the profiler writes its summary file
    std::vector<std::string> notes;
    AppStartup::Hooks h = hooks();
    h.makeLevelCache = [&notes, this]() -> std::shared_ptr<void> {
        // Builds one note from the conditions that hold at this moment; if the order of start-up
        // changes, the missing part of the text tells which condition failed.
        notes.push_back(
            std::string("made") +
            (std::filesystem::exists(Profiler::defaultSummaryPath()) ? " after the profiler" : "") +
            (mainFrames == 0 ? " before the main frame" : ""));
        class Holder {
        public:
            explicit Holder(std::vector<std::string>& notes) : m_notes(notes) {}
            ~Holder() {
                m_notes.push_back(GlobalControl::current() == nullptr ? "released after the root"
                                                                      : "released");
            }

        private:
            std::vector<std::string>& m_notes;
        };
        // The shared pointer to void still remembers how to destroy a Holder, so its destructor
        // runs and adds the note when the last owner lets go.
        return std::make_shared<Holder>(notes);
    };
    AppStartup app(h, instances.path().string());
    ASSERT_TRUE(app.initInstance({}).run);
    // A single note before exitInstance shows that the cache is still held while the program runs.
    EXPECT_EQ(notes, std::vector<std::string> {"made after the profiler before the main frame"});
    app.exitInstance();
    EXPECT_EQ(notes, (std::vector<std::string> {"made after the profiler before the main frame",
                                                "released after the root"}));
}
