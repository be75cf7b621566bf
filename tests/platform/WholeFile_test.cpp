/*
 * Checks that readFile returns a file's exact bytes, or no value when it cannot deliver them all.
 * An empty file is a success with an empty string, unlike a missing file or a directory.
 */
#include "platform/WholeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using platform::fs::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(ReadFile, ReadsEveryByteOrNothing) {
    const TempDir dir;
    std::string large;
    for (int i = 0; i < 300000; ++i) {
        // Because 7 is odd, the low byte runs through all 256 values before it repeats.
        large += static_cast<char>(i * 7);
    }
    writeFile(dir.file("large"), large);
    writeFile(dir.file("empty"), "");
    // The explicit length keeps the bytes after the embedded zero.
    writeFile(dir.file("binary"), std::string("a\0\r\n\xff", 5));

    EXPECT_EQ(readFile(dir.file("large")), large);
    EXPECT_EQ(readFile(dir.file("empty")), std::string());
    EXPECT_EQ(readFile(dir.file("binary")), std::string("a\0\r\n\xff", 5));
    EXPECT_FALSE(readFile(dir.file("missing")).has_value());
    EXPECT_FALSE(readFile(dir.path().string()).has_value());
    // Files without a size of their own read to their end.
    EXPECT_TRUE(readFile("/proc/self/status").value_or("").find("Pid:") != std::string::npos);
}

TEST(ReadFile, RefusesFilesLargerThanTheLimit) {
    const TempDir dir;
    writeFile(dir.file("sound.wav"), std::string(100, 'w'));
    // The limit is inclusive: 100 bytes pass a limit of 100 but not one of 99.
    EXPECT_EQ(readFile(dir.file("sound.wav"), 100), std::string(100, 'w'));
    EXPECT_FALSE(readFile(dir.file("sound.wav"), 99).has_value());
}
