// The program started on a copy of the demo installation whose tables hold rows it cannot use:
// it must still come up with its main frame, and say in the error log which rows it skipped.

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

void appendLine(const std::filesystem::path& table, const std::string& line) {
    std::ofstream(table, std::ios::app | std::ios::binary) << line << "\r\n";
}

} // namespace

TEST(BadCatalogueRows, TheHubStartsWithTheRestAndLogsEachSkippedRow) {
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir install;
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    // A character of a type no table has, and a type whose folder climbs out of the installation.
    appendLine(install.path() / "DEDU", R"("Ghost-1","Ghost-1.WUB","999","","c")");
    appendLine(
        install.path() / "WUBTYPES",
        R"("998","Escaper","Esc.TYP","..\..\etc","1","1","6000","8000","24000","36000","5","60","150")");
    appendLine(install.path() / "DEDU", R"("Esc-1","Esc-1.WUB","998","","c")");
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" << install.path().string()
        << "\nSkinFullFileName=" << install.path().string() << "/Skin/MirabelQV600_800/skin.ini\n";

    const testsupport::TempDir work;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::filesystem::current_path(work.path());
        ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("DEDU_NO_DIALOGS", "1", 1);
        // The program leaves with code 0 once its main frame has painted.
        ::setenv("DEDU_REPORT_FIRST_PAINT", "1", 1);
        ::execl(DEDU_PROGRAM, DEDU_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the main frame never painted";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "start-up ended early";

    // The working folder becomes the installation folder during start-up.
    std::string log = testsupport::readFile(install.path() / "ErrorLog.txt");
    log += testsupport::readFile(work.path() / "ErrorLog.txt");
    for (const char* row :
         {"DEDU row ID=Ghost-1 skipped: character Ghost-1 has type 999, which is not in WUBTYPES",
          "DEDU row ID=Esc-1 skipped: Type 998: DIRNAME"}) {
        EXPECT_NE(log.find(row), std::string::npos) << row << "\n" << log;
    }
}
