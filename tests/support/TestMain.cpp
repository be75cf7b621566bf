// The main of every test program: each process runs in a fresh working folder of its own, so the
// logs the program writes into its working folder ("ErrorLog.txt", "myTraceFile.txt") are never
// shared by tests that ctest runs side by side.

#include "platform/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path previous = std::filesystem::current_path();
    const platform::fs::TemporaryFolder folder(
        (std::filesystem::temp_directory_path() / "dedu-run-").string());
    if (folder.exists()) {
        std::filesystem::current_path(folder.path());
    }
    const int result = RUN_ALL_TESTS();
    if (folder.exists()) {
        std::filesystem::current_path(previous);
    }
    return result;
}
