// The main of every test program: each process runs in a fresh working folder of its own, so the
// logs the program writes into its working folder ("ErrorLog.txt", "myTraceFile.txt") are never
// shared by tests that ctest runs side by side.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "dedu-run-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const bool ownFolder = ::mkdtemp(buffer.data()) != nullptr;
    if (ownFolder) {
        std::filesystem::current_path(buffer.data());
    }
    const int result = RUN_ALL_TESTS();
    if (ownFolder) {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(buffer.data(), ignored);
    }
    return result;
}
