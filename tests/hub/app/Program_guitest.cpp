// The program itself, started as a user would, under the test's X server.

#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

TEST(Program, SecondHubStartEndsAtOnceWithoutLogging) {
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" DEDU_DEMO_DIR "\nSkinFullFileName=" DEDU_DEMO_DIR
           "/Skin/MirabelQV600_800/skin.ini\n";

    const pid_t first = testsupport::startProgram(DEDU_PROGRAM, work.path(), profile.path(), runtime.path());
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
    const pid_t second =
        testsupport::startProgram(DEDU_PROGRAM, secondWork.path(), profile.path(), runtime.path());
    int status = -1;
    EXPECT_TRUE(testsupport::waitForExit(second, std::chrono::seconds(20), status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(secondWork.path() / "ErrorLog.txt"));
    EXPECT_FALSE(std::filesystem::exists(secondWork.path() / "myTraceFile.txt"));

    testsupport::stopProgram(first, std::chrono::seconds(20));
}
