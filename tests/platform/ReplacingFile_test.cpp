/*
 * Checks that a file's content is replaced as a whole or not at all. New content goes to a
 * temporary file beside the target, which commit renames over it; replaceFileContent does all of
 * this in one call. Failures are provoked with a file size limit, a missing folder and a folder in
 * the target's place, and after a failed write the old content and the number of entries in the
 * folder are compared.
 */
#include "platform/ReplacingFile.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using platform::fs::replaceFileContent;
using platform::fs::ReplacingFile;
using testsupport::FileSizeLimit;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Counting entries finds a leftover temporary file whatever its name is.
int entriesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(ReplacingFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const TempDir dir;
    const std::string path = dir.file("settings.ini");
    writeFile(path, "old content\n");
    for (const auto access : {ReplacingFile::Access::AsTarget, ReplacingFile::Access::OwnerOnly}) {
        std::error_code error;
        {
            // The limit covers only the replacement: 64 KiB against 4096 bytes fails with EFBIG.
            // The inner scope ends it before the checks and the next round.
            const FileSizeLimit limit(4096);
            error = replaceFileContent(path, std::string(64 * 1024, 'x'), access);
        }
        EXPECT_EQ(error, std::error_code(EFBIG, std::generic_category()));
        EXPECT_EQ(readFile(path), "old content\n");
        EXPECT_EQ(entriesIn(dir.path()), 1);
    }
}

TEST(ReplacingFile, UncommittedFileLeavesTheOldOne) {
    const TempDir dir;
    const std::string path = dir.file("DEDU");
    writeFile(path, "old");
    {
        // The object is destroyed without a commit, which has to remove its temporary file and
        // leave the target alone.
        ReplacingFile file(path);
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(file.write("new"));
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(ReplacingFile, FailuresNameTheFileThatFailed) {
    const TempDir dir;
    // No folder to hold the temporary file: the temporary file is named.
    ReplacingFile missingFolder(dir.file("missing/DEDU"));
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_EQ(missingFolder.errorNumber(), ENOENT);
    // Searching backwards from position 0 tests for a prefix, so the temporary name may carry more
    // characters after ".tmp".
    EXPECT_EQ(missingFolder.errorPath().rfind(dir.file("missing/DEDU.tmp"), 0), 0u);

    // The rename over a folder fails: the target is named.
    std::filesystem::create_directories(dir.path() / "folder" / "inside");
    ReplacingFile overFolder(dir.file("folder"));
    // Opening succeeds because the temporary file lies beside the folder, not in it; only the
    // rename in commit meets the obstacle.
    ASSERT_TRUE(overFolder.isOpen());
    EXPECT_TRUE(overFolder.write("x"));
    EXPECT_FALSE(overFolder.commit());
    EXPECT_EQ(overFolder.errorPath(), dir.file("folder"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder" / "inside"));
}

TEST(ReplacingFile, NewContentTakesThePermissionsAsked) {
    const TempDir dir;
    const std::string kept = dir.file("kept");
    writeFile(kept, "old");
    ::chmod(kept.c_str(), 0640);
    ASSERT_FALSE(replaceFileContent(kept, "new"));
    EXPECT_EQ(readFile(kept), "new");
    // By default the new file takes over the mode of the one it replaces, here 0640.
    EXPECT_EQ(modeOf(kept), 0640u);

    const std::string secret = dir.file("secret");
    writeFile(secret, "old");
    ::chmod(secret.c_str(), 0644);
    ASSERT_FALSE(replaceFileContent(secret, "new", ReplacingFile::Access::OwnerOnly));
    EXPECT_EQ(readFile(secret), "new");
    // OwnerOnly ignores the old mode 0644 and narrows it to 0600.
    EXPECT_EQ(modeOf(secret), 0600u);

    const std::string fresh = dir.file("fresh");
    ASSERT_FALSE(replaceFileContent(fresh, std::string("a\0b", 3)));
    EXPECT_EQ(readFile(fresh), std::string("a\0b", 3));
    // The three entries are kept, secret and fresh.
    EXPECT_EQ(entriesIn(dir.path()), 3);
}

// Without the flush the replacement is as whole for readers: old content or new, never a part, no
// temporary left, the same permissions; a failed write keeps the old file.
TEST(ReplacingFile, AnUnflushedReplacementIsStillWholeOrNothing) {
    const TempDir dir;
    const std::string path = dir.file("entemp.wbp");
    writeFile(path, "old");
    ::chmod(path.c_str(), 0640);
    constexpr auto unflushed = ReplacingFile::Durability::Unflushed;

    ASSERT_FALSE(replaceFileContent(path, "new", ReplacingFile::Access::AsTarget, unflushed));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(modeOf(path), 0640u);

    std::error_code error;
    {
        const FileSizeLimit limit(4096);
        error =
            replaceFileContent(path, std::string(64 * 1024, 'x'), ReplacingFile::Access::AsTarget, unflushed);
    }
    EXPECT_EQ(error, std::error_code(EFBIG, std::generic_category()));
    // The text left is that of the successful replacement above, not the first "old".
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}
