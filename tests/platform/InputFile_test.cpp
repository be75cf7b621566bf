/*
 * Checks that a file opened with an exclusive lock keeps a second descriptor from locking it until
 * the InputFile is destroyed, and that a missing file leaves its errno behind.
 */
#include "platform/InputFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using platform::fs::InputFile;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(InputFile, ExclusiveLockHoldsOffOtherLockers) {
    const TempDir dir;
    writeFile(dir.file("DEDU"), "ID\r\n");
    // flock ties a lock to one open of the file, so a second open competes even within the same
    // process.
    const int other = ::open(dir.file("DEDU").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    {
        const InputFile locked(dir.file("DEDU"), InputFile::Lock::Exclusive);
        ASSERT_TRUE(locked.isOpen());
        std::string content;
        EXPECT_EQ(locked.readAll(content), 0);
        EXPECT_EQ(content, "ID\r\n");
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);

    const InputFile missing(dir.file("missing"), InputFile::Lock::Exclusive);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.errorNumber(), ENOENT);
}
