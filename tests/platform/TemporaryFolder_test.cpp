/*
 * Checks that a TemporaryFolder creates a uniquely named directory from a prefix and deletes it,
 * with all it holds, when its owner goes. Each test puts the prefix inside its own TempDir and
 * looks at the disk after the owner's scope has ended, be it by a normal end, an exception, a
 * return or a move.
 */
#include "platform/TemporaryFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

using platform::fs::TemporaryFolder;
using testsupport::TempDir;
using testsupport::writeFile;

namespace fs = std::filesystem;

namespace {

// Fills the folder as an installation does: files and a folder with files.
void fill(const std::string& folder) {
    writeFile(fs::path(folder) / "package.zip", "zip");
    writeFile(fs::path(folder) / "Type" / "model.x", "x");
}

} // namespace

TEST(TemporaryFolder, MadeWithThePrefixAndAnAbsolutePath) {
    const TempDir dir;
    const TemporaryFolder folder((dir.path() / "wub").string());
    ASSERT_TRUE(folder.exists());
    EXPECT_TRUE(fs::path(folder.path()).is_absolute());
    EXPECT_TRUE(fs::is_directory(folder.path()));
    const std::string name = fs::path(folder.path()).filename().string();
    // Three characters of "wub" and six that the class adds to make the name unique.
    EXPECT_EQ(name.size(), 3u + 6u);
    EXPECT_EQ(name.rfind("wub", 0), 0u);

    const TemporaryFolder other((dir.path() / "wub").string());
    EXPECT_NE(other.path(), folder.path());
}

TEST(TemporaryFolder, RemovedWithItsContentHoweverTheScopeEnds) {
    const TempDir dir;
    const std::string prefix = (dir.path() / "wub").string();
    std::string path;

    {
        const TemporaryFolder folder(prefix);
        path = folder.path();
        fill(path);
    }
    EXPECT_FALSE(fs::exists(path));

    EXPECT_THROW(
        {
            const TemporaryFolder folder(prefix);
            path = folder.path();
            fill(path);
            throw std::runtime_error("installation failed");
        },
        std::runtime_error);
    EXPECT_FALSE(fs::exists(path));

    // The optional gets its own string before the folder is destroyed, so the path can still be
    // checked after the return.
    const auto returned = [&]() -> std::optional<std::string> {
        const TemporaryFolder folder(prefix);
        fill(folder.path());
        return folder.path();
    }();
    ASSERT_TRUE(returned.has_value());
    EXPECT_FALSE(fs::exists(*returned));
    // Three folders were made under this directory; none may leave anything behind.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(TemporaryFolder, MovedFolderIsRemovedOnceByItsLastOwner) {
    const TempDir dir;
    std::string path;
    {
        TemporaryFolder outer((dir.path() / "wub").string());
        path = outer.path();
        {
            // Ownership goes from outer to inner and back, so inner is destroyed empty-handed and
            // must not delete the folder that outer holds again.
            TemporaryFolder inner(std::move(outer));
            EXPECT_FALSE(outer.exists());
            outer = std::move(inner);
        }
        EXPECT_TRUE(fs::is_directory(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TemporaryFolder, FailureKeepsTheNameTried) {
    const TempDir dir;
    // The parent directory does not exist, so creation fails; it must not be made on the way
    // either.
    const std::string prefix = (dir.path() / "missing" / "wub").string();
    const TemporaryFolder folder(prefix);
    EXPECT_FALSE(folder.exists());
    EXPECT_EQ(folder.path().rfind(prefix, 0), 0u);
    EXPECT_EQ(folder.path().size(), prefix.size() + 6u);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}
