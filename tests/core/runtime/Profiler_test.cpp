/*
 * Exercises Profiler through its public calls: timing a slot with start and stop, the CSV file of
 * each slot, the lines handed to draw, and the summary path. The fixture moves the process into a
 * temporary folder, because the slot files land in the working directory while the summary goes
 * where the constructor is told. Timings are real, so the tests compare returned values, text
 * patterns and relations between results, not fixed durations. The path test stands outside the
 * fixture and depends on environment variables instead.
 */
#include "core/runtime/Profiler.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

// Runs each test in a fresh working directory, where the slot files are written.
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        fs::current_path(m_dir.path());
    }
    // Leaves the folder while it still exists: m_dir is destroyed only after TearDown, with the
    // fixture object.
    void TearDown() override { fs::current_path(m_previous); }

    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        // The walk is recursive and lists folders as well as files, so a subfolder created by
        // mistake shows up too.
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.path())) {
            names.push_back(fs::relative(entry.path(), m_dir.path()).string());
        }
        return names;
    }

    testsupport::TempDir m_dir;
    fs::path m_previous;
};

// Holds its own copies of the fields the tests check, so they can be indexed after draw has
// returned.
struct Drawn {
    std::string text;
    float y;
    float size;
    int red, green, blue;
};

std::vector<Drawn> drawnLines(const Profiler& profiler) {
    std::vector<Drawn> lines;
    profiler.draw([&](const Profiler::Line& line) {
        lines.push_back({line.text, line.y, line.size, line.red, line.green, line.blue});
    });
    return lines;
}

} // namespace

TEST_F(ProfilerTest, DisabledTouchesNoFileAndAnswersNeutrally) {
    Profiler profiler(false, m_dir.file("Profile/profile.txt"));
    EXPECT_FALSE(profiler.start(0));
    EXPECT_EQ(profiler.stop(0, Profiler::flagSample, "frame"), 0.0);
    // When disabled, even the out-of-range slot 16 answers 0.0; an enabled profiler answers -1.0
    // for it.
    EXPECT_EQ(profiler.stop(16, 0, "frame"), 0.0);
    profiler.writeSlot(3, "x");
    EXPECT_TRUE(drawnLines(profiler).empty());
    EXPECT_THAT(filesHere(), ::testing::IsEmpty());
}

TEST_F(ProfilerTest, EnabledCreatesSummaryAndSixteenSlotFiles) {
    Profiler profiler(true, m_dir.file("Profile/profile.txt"));
    // The Profile folder does not exist beforehand, so the constructor has to create it along with
    // the file.
    EXPECT_TRUE(fs::exists(m_dir.path() / "Profile/profile.txt"));
    for (int slot = 0; slot < Profiler::slotCount; ++slot) {
        EXPECT_TRUE(fs::exists(m_dir.path() / ("Profiler-" + std::to_string(slot) + ".csv"))) << slot;
    }
    EXPECT_FALSE(fs::exists(m_dir.path() / "Profiler-16.csv"));
}

TEST_F(ProfilerTest, SlotBounds) {
    Profiler profiler(true, m_dir.file("profile.txt"));
    EXPECT_TRUE(profiler.start(15));
    EXPECT_FALSE(profiler.start(16));
    EXPECT_FALSE(profiler.start(-1));
    // The two ends differ for stop: above the range it answers -1.0, below it throws. For start
    // both are a plain false.
    EXPECT_EQ(profiler.stop(16, 0, "x"), -1.0);
    EXPECT_THROW(profiler.stop(-1, 0, "x"), std::out_of_range);
}

TEST_F(ProfilerTest, SampleFlagWritesOnCallsOneSixAndElevenCountedOverAllSlots) {
    Profiler profiler(true, m_dir.file("profile.txt"));
    // Calls alternate between slots 2 and 3, so the shared count decides, not the slot's own.
    for (int call = 1; call <= 12; ++call) {
        // Odd calls go to slot 3 and even ones to slot 2, so samples 1 and 11 end up in one file
        // and 6 in the other.
        const int slot = 2 + call % 2;
        profiler.start(slot);
        profiler.stop(slot, Profiler::flagSample, "call" + std::to_string(call));
    }
    const std::string slot2 = readFile(m_dir.path() / "Profiler-2.csv");
    const std::string slot3 = readFile(m_dir.path() / "Profiler-3.csv");
    // Each sample: "<seconds>,<name> : <seconds>" and two empty lines.
    std::vector<std::string> written;
    for (const std::string* file : {&slot3, &slot2}) {
        std::size_t pos = 0;
        while (pos < file->size()) {
            // The first newline ends the sample's own line and the next two are the empty lines,
            // hence the step of 3 to the following sample.
            const std::size_t end = file->find("\n\n\n", pos);
            ASSERT_NE(end, std::string::npos) << *file;
            const std::string sample = file->substr(pos, end - pos);
            const std::size_t comma = sample.find(',');
            const std::size_t colon = sample.find(" : ");
            ASSERT_NE(comma, std::string::npos);
            ASSERT_NE(colon, std::string::npos);
            // The time stands on both sides of the name and must read as the same number.
            EXPECT_EQ(std::stod(sample.substr(0, comma)), std::stod(sample.substr(colon + 3)));
            written.push_back(sample.substr(comma + 1, colon - comma - 1));
            pos = end + 3;
        }
    }
    // Unordered, because the file of slot 3 is read first: call1, call11, then call6.
    EXPECT_THAT(written, ::testing::UnorderedElementsAre("call1", "call6", "call11"));
    // flagSample alone writes to the file and leaves the slot line empty.
    EXPECT_EQ(profiler.slotLine(2), "");
}

TEST_F(ProfilerTest, FlagsChooseSlotLineAndDrawPlacesIt) {
    Profiler profiler(true, m_dir.file("profile.txt"));
    profiler.start(0);
    profiler.stop(0, Profiler::flagSlotLine, "zero");
    profiler.start(4);
    profiler.stop(4, Profiler::flagBoth, "four");
    profiler.start(5);
    profiler.stop(5, Profiler::flagDebugger, "five");
    EXPECT_THAT(profiler.slotLine(0), ::testing::MatchesRegex("zero : [0-9.]+\n"));
    EXPECT_THAT(profiler.slotLine(4), ::testing::MatchesRegex("four : [0-9.]+\n"));
    EXPECT_EQ(profiler.slotLine(5), "");

    const auto lines = drawnLines(profiler);
    ASSERT_EQ(lines.size(), 4u);
    // A slot's line sits at 100 + 10 * slot, so slot 4 is at 140. Slot 5 has no text and is not
    // drawn.
    EXPECT_EQ(lines[0].y, 100.0f);
    EXPECT_EQ(lines[0].size, 10.0f);
    EXPECT_EQ(lines[1].y, 140.0f);
    EXPECT_EQ(lines[1].red + lines[1].green + lines[1].blue, 3 * 255);
    EXPECT_EQ(lines[2].y, 276.0f);
    EXPECT_EQ(lines[2].size, 15.0f);
    EXPECT_EQ(lines[2].text, profiler.longestText());
    EXPECT_EQ(lines[3].y, 287.0f);
    EXPECT_EQ((std::vector<int> {lines[3].red, lines[3].green, lines[3].blue}),
              (std::vector<int> {255, 0, 255}));

    // A new start clears the slot line.
    profiler.start(4);
    EXPECT_EQ(profiler.slotLine(4), "");
}

TEST_F(ProfilerTest, SlotZeroNeverBecomesTheLongest) {
    Profiler profiler(true, m_dir.file("profile.txt"));
    profiler.start(1);
    const double one = profiler.stop(1, Profiler::flagSlotLine, "short");
    profiler.start(0);
    double zero = 0;
    do { // slot 0 must outlast slot 1 for the check to mean anything
        // stop is repeated without a new start, so each answer measures from the same start and
        // grows until it passes slot 1's time.
        zero = profiler.stop(0, Profiler::flagSlotLine, "long");
    } while (zero <= one);
    // Exact equality holds because the value kept is the one stop returned for slot 1, although
    // slot 0 ran longer.
    EXPECT_EQ(profiler.longest(), one);
    EXPECT_THAT(profiler.longestText(), ::testing::StartsWith("short : "));
}

TEST(ProfilerPath, SummaryLivesInTheProfileFolder) {
    const char* saved = std::getenv("DEDU_CONFIG_HOME");
    // Copied at once, since the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("DEDU_CONFIG_HOME", "/tmp/dedu-profile-here", 1);
    EXPECT_EQ(Profiler::defaultSummaryPath(), "/tmp/dedu-profile-here/profile.txt");
    ::unsetenv("DEDU_CONFIG_HOME");
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    // Without DEDU_CONFIG_HOME the path falls back to XDG_CONFIG_HOME, this time with a dedu
    // subfolder.
    EXPECT_EQ(Profiler::defaultSummaryPath(), "/tmp/xdg/dedu/profile.txt");
    ::unsetenv("XDG_CONFIG_HOME");
    if (saved != nullptr) {
        ::setenv("DEDU_CONFIG_HOME", restore.c_str(), 1);
    }
}
