/*
 * Checks the byte scrambling that turns a table file into its stored copy and back. The tests
 * write an input file in a temporary directory, run encrypt or decrypt from one path to another
 * and read the result from disk. The byte tables are pinned by a hash and the naming of copies by
 * examples. The last tests hold what happens when the input is missing or the output already
 * exists.
 */
#include "core/tables/EncryptorDecryptor.h"

#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would never
// end.
std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// The bytes are read as unsigned char so that values from 0x80 up are not sign-extended into the
// high bits of the hash. The multiplication wraps modulo 2^64, as FNV-1a requires.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

} // namespace

TEST(EncryptorDecryptor, ScrambleThenUnscrambleGivesTheFileBackByteForByte) {
    const testsupport::TempDir dir;
    std::string large;
    for (int i = 0; i < 200000; ++i) { // spans several read chunks
        // Each run of 256 bytes starts one value further on, 0 at i = 0 and 1 at i = 256, so
        // neighbouring runs differ and a swapped or repeated chunk shows. The largest product,
        // 199999 * 7919, still fits a 32-bit int.
        large += static_cast<char>((i * 7919 + i / 256) & 0xff);
    }
    for (const std::string& content :
         {std::string(), allBytes(), std::string("\"1\",\"Fire\",\"\"\r\n"), large}) {
        writeFile(dir.file("plain"), content);
        EncryptorDecryptor(dir.file("plain"), dir.file("scrambled")).encrypt();
        EncryptorDecryptor(dir.file("scrambled"), dir.file("back")).decrypt();
        const std::string scrambled = readFile(dir.file("scrambled"));
        EXPECT_EQ(scrambled.size(), content.size());
        // An empty file scrambles to an empty file, so only other contents must differ.
        if (!content.empty()) {
            EXPECT_NE(scrambled, content);
        }
        EXPECT_EQ(readFile(dir.file("back")), content);
    }
}

TEST(EncryptorDecryptor, TablesArePermutationsAndFrozen) {
    // Scrambled copies written by earlier builds must stay readable: this pins the tables.
    std::string scrambled;
    std::set<unsigned char> seen;
    for (int b = 0; b < 256; ++b) {
        const unsigned char s = EncryptorDecryptor::scrambleByte(static_cast<unsigned char>(b));
        seen.insert(s);
        scrambled += static_cast<char>(s);
        EXPECT_EQ(EncryptorDecryptor::unscrambleByte(s), b);
    }
    // 256 distinct results from 256 inputs make the table a permutation; the hash below also fixes
    // which byte goes where.
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(fnv1a(scrambled), 0x199fef61ac021b89ull);
    EXPECT_EQ(EncryptorDecryptor::scrambleByte('"'), 0x11);
}

TEST(EncryptorDecryptor, CopyIsTheNameWrittenBackwards) {
    const struct {
        const char* data;
        const char* copy;
    } cases[] = {
        {"F/DEDU", "F/SBUW"},   // the characters table keeps its historical name
        {"F\\dedu", "F\\SBUW"}, // the table name in any letter case
        {"a.txt", "txt.a"},
        {"dir/sub/GENERALPARAMS", "dir/sub/SMARAPLARENEG"},
        {"C:\\data\\WUBTYPES", "C:\\data\\SEPYTBUW"},
        {"data/NEW_DEDU", "data/UDED_WEN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptorDecryptor::copyPath(c.data), c.copy) << c.data;
    }
}

TEST(EncryptorDecryptor, MissingInputShowsTheMessageOnceAndLeavesTheOutputAlone) {
    const testsupport::TempDir dir;
    writeFile(dir.file("DEDU"), "header\r\n\"1\",\"a\"\r\n");
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);

    // Restoring a table whose scrambled copy is missing.
    EncryptorDecryptor restore(EncryptorDecryptor::copyPath(dir.file("DEDU")), dir.file("DEDU"));
    restore.decrypt();
    restore.encrypt();
    EXPECT_EQ(readFile(dir.file("DEDU")), "header\r\n\"1\",\"a\"\r\n");
    // Two calls on one object leave one message. The assertion also keeps asked()[0] from indexing
    // an empty list.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Error");
    EXPECT_EQ(answers.asked()[0].caption, "file to be read in the EncryptorDecryptor does not exists");
    EXPECT_EQ(answers.asked()[0].buttons, platform::MessageBoxButtons::Ok);

    // An output that does not exist is not created either.
    EncryptorDecryptor(dir.file("absent"), dir.file("never")).encrypt();
    EXPECT_FALSE(std::filesystem::exists(dir.file("never")));
}

TEST(EncryptorDecryptor, OutputReplacedWholeLeavingNoTemporaryFile) {
    const testsupport::TempDir dir;
    writeFile(dir.file("plain"), "short");
    writeFile(dir.file("out"), std::string(10000, 'x')); // longer than the new output
    EncryptorDecryptor(dir.file("plain"), dir.file("out")).encrypt();
    // Old bytes left behind would keep the size at 10000 instead of 5.
    EXPECT_EQ(readFile(dir.file("out")).size(), 5u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    // Only plain and out may remain.
    EXPECT_EQ(files, 2);
}
