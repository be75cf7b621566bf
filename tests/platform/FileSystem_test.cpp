/*
 * Checks how a path written with any case and either slash is matched to the names on disk, using
 * small trees in temporary folders. An exact name wins, then a match ignoring case, and what does
 * not exist keeps its spelling.
 */
#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using platform::fs::resolvePath;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(ResolvePath, FindsComponentsIgnoringCaseAndBackslashes) {
    const TempDir dir;
    writeFile(dir.path() / "data/skin/Main.bmp", "x");
    const std::string root = dir.path().string();

    EXPECT_EQ(resolvePath(root + "\\Data\\Skin\\MAIN.BMP"), root + "/data/skin/Main.bmp");
    EXPECT_EQ(resolvePath(root + "/DATA/skin/main.bmp"), root + "/data/skin/Main.bmp");
}

TEST(ResolvePath, LeavesExistingPathAsSpelt) {
    const TempDir dir;
    writeFile(dir.path() / "Data/Main.bmp", "x");
    // Two names that differ only in case need a case-sensitive file system.
    writeFile(dir.path() / "Data/main.bmp", "y");
    const std::string root = dir.path().string();

    EXPECT_EQ(resolvePath(root + "/Data/main.bmp"), root + "/Data/main.bmp");
    EXPECT_EQ(resolvePath(root + "/Data/Main.bmp"), root + "/Data/Main.bmp");
}

TEST(ResolvePath, KeepsMissingTailAsSpelt) {
    const TempDir dir;
    writeFile(dir.path() / "data/x.txt", "x");
    const std::string root = dir.path().string();

    // The folder matches; the new file and everything below a missing folder keep their spelling.
    EXPECT_EQ(resolvePath(root + "\\DATA\\New.txt"), root + "/data/New.txt");
    EXPECT_EQ(resolvePath(root + "\\Missing\\Data\\x.txt"), root + "/Missing/Data/x.txt");
}

TEST(ResolvePath, PicksFirstInByteOrderWhenSeveralMatch) {
    const TempDir dir;
    writeFile(dir.path() / "b/ABC", "1");
    writeFile(dir.path() / "b/abc", "2");
    const std::string root = dir.path().string();

    // Neither file is spelt "Abc", so order decides: "A" (65) sorts before "a" (97).
    EXPECT_EQ(resolvePath(root + "/b/Abc"), root + "/b/ABC");
}

TEST(ResolvePath, RelativePathsStayRelative) {
    const TempDir dir;
    writeFile(dir.path() / "Models/Box.x", "x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string resolved = resolvePath("models\\box.X");
    // Restored before the check and before the folder is removed, so the process is not left in a
    // deleted directory.
    std::filesystem::current_path(previous);

    EXPECT_EQ(resolved, "Models/Box.x");
}
