/*
 * Checks that startProcess hands arguments to a program unchanged and tells a failure to start
 * from a failing exit status, which waitForProcess returns. The touch program makes the arguments
 * visible as file names in a temporary folder.
 */
#include "platform/Process.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using platform::startProcess;
using platform::waitForProcess;
using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

constexpr char touchProgram[] = "/usr/bin/touch";

// A set makes the comparison independent of the order in which the folder lists its entries.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

} // namespace

TEST(StartProcess, ArgumentsReachTheProgramVerbatim) {
    const TempDir dir;
    // Each argument names a file; a shell would split, substitute or chain these.
    const std::vector<std::string> names = {"a;touch injected",
                                            "$(touch substituted)",
                                            "`touch quoted`",
                                            "two  spaces",
                                            "star*",
                                            "quote'\"",
                                            "$HOME",
                                            "new\nline"};
    // The first argument is the program's own name by convention, so touch creates files only for
    // those after it.
    std::vector<std::string> arguments = {touchProgram};
    for (const std::string& name : names) {
        arguments.push_back((dir.path() / name).string());
    }
    const auto process = startProcess(touchProgram, arguments);
    ASSERT_TRUE(process.has_value());
    // The wait has to come before the folder is listed, or touch might still be creating files.
    EXPECT_EQ(waitForProcess(*process), 0);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>(names.begin(), names.end()));
    // A shell would have run the embedded commands in the current folder, so that is where their
    // files would appear.
    EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "substituted"));
}

TEST(StartProcess, ExitStatusAndFailuresToStart) {
    const auto failing = startProcess("/bin/false", {"false"});
    ASSERT_TRUE(failing.has_value());
    EXPECT_EQ(waitForProcess(*failing), 1);

    const TempDir dir;
    // A program that does not exist gives no process at all, not one with an exit status to wait
    // for.
    EXPECT_FALSE(startProcess(dir.file("Patcher.exe"), {dir.file("Patcher.exe")}).has_value());
    // A bare name is not looked up on PATH.
    EXPECT_FALSE(startProcess("touch", {"touch", dir.file("made")}).has_value());
    EXPECT_FALSE(fs::exists(dir.file("made")));
}
