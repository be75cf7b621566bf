// The program itself, started as a user would, under the test's X server.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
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
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool up = false;
    while (!up && std::chrono::steady_clock::now() < deadline) {
        std::error_code notYet;
        for (const auto& entry : std::filesystem::directory_iterator(runtime.path() / "dedu", notYet)) {
            up = up || entry.path().extension() == ".sock";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(up) << "the first copy never came up";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string logBefore = testsupport::readFile(work.path() / "ErrorLog.txt");

    const pid_t second = start(work.path(), profile, runtime);
    int status = -1;
    EXPECT_TRUE(waitForExit(second, std::chrono::seconds(20), status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::readFile(work.path() / "ErrorLog.txt"), logBefore);

    ::kill(first, SIGTERM);
    waitForExit(first, std::chrono::seconds(20), status);
}
