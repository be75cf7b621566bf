// The program itself, started as a user would, under the test's X server.

#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program in folder with the test's profile and runtime folders.
pid_t start(const std::filesystem::path& folder, const testsupport::TempDir& profile,
            const testsupport::TempDir& runtime) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::filesystem::current_path(folder);
        ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("DEDU_NO_DIALOGS", "1", 1);
        ::execl(DEDU_PROGRAM, DEDU_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

bool waitForExit(pid_t pid, std::chrono::seconds limit, int& status) {
    return testsupport::waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
}

} // namespace

TEST(Program, SecondHubStartEndsAtOnceWithoutLogging) {
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" DEDU_DEMO_DIR "\nSkinFullFileName=" DEDU_DEMO_DIR
           "/Skin/MirabelQV600_800/skin.ini\n";

    const pid_t first = start(work.path(), profile, runtime);
    // The first copy is up once it answers on its socket.
    const bool up = testsupport::waitUntil(
        [&] {
            std::error_code notYet;
            for (const auto& entry : std::filesystem::directory_iterator(runtime.path() / "dedu", notYet)) {
                if (entry.path().extension() == ".sock") {
                    return true;
                }
            }
            return false;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(up) << "the first copy never came up";

    // The second copy works in a folder of its own, so that whatever the first one still logs
    // while it starts cannot be taken for the second's: a start that ends at once opens no log.
    const testsupport::TempDir secondWork;
    const pid_t second = start(secondWork.path(), profile, runtime);
    int status = -1;
    EXPECT_TRUE(waitForExit(second, std::chrono::seconds(20), status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(secondWork.path() / "ErrorLog.txt"));
    EXPECT_FALSE(std::filesystem::exists(secondWork.path() / "myTraceFile.txt"));

    ::kill(first, SIGTERM);
    waitForExit(first, std::chrono::seconds(20), status);
}
