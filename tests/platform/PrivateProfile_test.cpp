/*
 * Checks reading, writing and removing keys of an ini file through PrivateProfile, each test
 * working on real files in a temporary folder of its own. Reads are compared with the values
 * expected, while writes and removals are compared with the whole file text, so a change to any
 * other byte shows as well. The writing calls return an error code that is false on success, which
 * is why success is asserted with ASSERT_FALSE. Further tests cover refused input, file
 * permissions, symbolic links and changes made to the file behind an object's back.
 */
#include "platform/PrivateProfile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using platform::PrivateProfile;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// No trailing newline, CR LF endings, blank lines, a line without "=", a duplicate key, a
// repeated section, non-ASCII bytes and quoted values, all in one file.
const std::string awkwardFile = "; comment line\r\n"
                                "[Main]\r\n"
                                "  Name = Box  \r\n"
                                "name=second\r\n"
                                "\r\n"
                                "no equals sign here\r\n"
                                "Quoted=\"  spaced  \"\r\n"
                                "Single='x'\r\n"
                                "Half=\"open\r\n"
                                "Empty=\r\n"
                                "Hebrew=\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\r\n"
                                "[ Other ]\r\n"
                                "a=1\r\n"
                                "[MAIN]\r\n"
                                "Late=shadowed\r\n"
                                "[Last]\r\n"
                                "tail=end";

// An expected value of std::nullopt means the key is not found, which differs from an empty
// string: "Empty=" reads as "", while a line without an equals sign is no key at all.
struct ReadCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

} // namespace

TEST(PrivateProfile, ReadsWithWindowsSemantics) {
    const TempDir dir;
    writeFile(dir.path() / "a.ini", awkwardFile);
    const PrivateProfile file(dir.file("a.ini"));

    const ReadCase cases[] = {
        {"Main", "Name", "Box"},          // trimmed, first of the duplicates
        {"main", "NAME", "Box"},          // names ignore case
        {"Main", "Quoted", "  spaced  "}, // one pair of quotes goes, what is inside stays
        {"Main", "Single", "x"},
        {"Main", "Half", "\"open"}, // unmatched quote stays
        {"Main", "Empty", ""},
        {"Main", "Hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
        {"Main", "no equals sign here", std::nullopt},
        {"Main", "Late", std::nullopt}, // a repeated section is shadowed by the first
        {"Other", "a", "1"},
        {"Last", "tail", "end"}, // last line without a line end
        {"Missing", "a", std::nullopt},
        {"Main", "Missing", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(file.read(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(PrivateProfile(dir.file("none.ini")).read("Main", "Name"), std::nullopt);
}

TEST(PrivateProfile, FindsFileSpeltInAnotherCaseWithBackslashes) {
    const TempDir dir;
    writeFile(dir.path() / "Skin/Skin.INI", "[A]\nb=c\n");
    // The stored name is Skin/Skin.INI, so both the folder and the file have to be matched without
    // regard to case, after the backslashes are taken as separators.
    EXPECT_EQ(PrivateProfile(dir.path().string() + "\\skin\\skin.ini").read("a", "B"), "c");
}

TEST(PrivateProfile, ReadsANumberedListUpToTheFirstGap) {
    const TempDir dir;
    writeFile(dir.path() / "Schema.INI", "[T]\ncol2=B x\nCOL1 = \"A\"\nCol3=\nCol4=D\n[t]\nCol3=shadowed\n");
    const PrivateProfile file(dir.path().string() + "\\schema.ini");
    // The order follows the numbers, not the lines: COL1 stands second in the file but comes
    // first, without its quotes. The empty Col3 ends the list, so Col4=D is not reached, and the
    // second [t] section cannot fill the gap.
    EXPECT_EQ(file.readList("t", "Col"), (std::vector<std::string> {"A", "B x"})); // Col3 is empty
    EXPECT_TRUE(file.readList("Missing", "Col").empty());
    EXPECT_TRUE(PrivateProfile(dir.file("none.ini")).readList("T", "Col").empty());
}

TEST(PrivateProfile, WriteChangesOnlyTheKeyLine) {
    const TempDir dir;
    writeFile(dir.path() / "a.ini", awkwardFile);
    PrivateProfile file(dir.file("a.ini"));

    ASSERT_FALSE(file.write("MAIN", "name", "Sphere"));
    std::string expected = awkwardFile;
    // The 14 characters are the whole line without its CR LF, so the blanks around the key and
    // value go too. The key keeps the file's spelling "Name" although the call says "name", and
    // the duplicate "name=second" below it stays as it was.
    expected.replace(expected.find("  Name = Box  "), 14, "Name=Sphere");
    EXPECT_EQ(readFile(dir.path() / "a.ini"), expected);
    EXPECT_EQ(file.read("Main", "Name"), "Sphere");
    EXPECT_EQ(file.read("Main", "Hebrew"), "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d");
}

TEST(PrivateProfile, WriteAddsKeyAtSectionEndInTheFileLineEnding) {
    const TempDir dir;
    writeFile(dir.path() / "a.ini", awkwardFile);
    PrivateProfile file(dir.file("a.ini"));

    ASSERT_FALSE(file.write("other", "b", "2"));
    ASSERT_FALSE(file.write("Last", "more", "3")); // the last line had no line end
    ASSERT_FALSE(file.write("New", "k", "v"));

    std::string expected = awkwardFile;
    // The offset 5 is the length of "a=1" with its CR LF, which puts the new line directly before
    // [MAIN].
    expected.insert(expected.find("a=1\r\n") + 5, "b=2\r\n");
    // The leading CR LF closes "tail=end", which would otherwise run into the new key. The unknown
    // section New is then added at the end of the file, in the same line ending.
    expected += "\r\nmore=3\r\n[New]\r\nk=v\r\n";
    EXPECT_EQ(readFile(dir.path() / "a.ini"), expected);
    EXPECT_EQ(file.read("Other", "b"), "2");
    EXPECT_EQ(file.read("New", "K"), "v");
}

TEST(PrivateProfile, AddedKeyGoesBeforeBlankLinesBetweenSections) {
    const TempDir dir;
    writeFile(dir.path() / "a.ini", "[A]\nx=1\n\n[B]\ny=2\n");
    PrivateProfile file(dir.file("a.ini"));
    ASSERT_FALSE(file.write("A", "z", "3"));
    // The new key follows the last line with content, so the blank line still separates the two
    // sections.
    EXPECT_EQ(readFile(dir.path() / "a.ini"), "[A]\nx=1\nz=3\n\n[B]\ny=2\n");
}

TEST(PrivateProfile, FirstWriteCreatesFileAndSection) {
    const TempDir dir;
    PrivateProfile file(dir.file("new.ini"));
    ASSERT_FALSE(file.write("Sec", "Key", "Value"));
    // With no existing text to take a line ending from, a plain newline is used.
    EXPECT_EQ(readFile(dir.path() / "new.ini"), "[Sec]\nKey=Value\n");
    EXPECT_EQ(file.read("sec", "key"), "Value");
}

TEST(PrivateProfile, FailedWriteLeavesFileUnchanged) {
    const TempDir dir;
    writeFile(dir.path() / "ro.ini", "[A]\nx=1\n");
    ::chmod(dir.file("ro.ini").c_str(), 0444);
    PrivateProfile readOnly(dir.file("ro.ini"));
    // Renaming a new file over the old one needs write permission on the folder only, so this
    // result depends on the file's own mode being respected.
    EXPECT_EQ(readOnly.write("A", "x", "2"), std::errc::permission_denied);
    EXPECT_EQ(readFile(dir.path() / "ro.ini"), "[A]\nx=1\n");

    PrivateProfile noFolder(dir.file("missing/a.ini"));
    // A missing file can be created, but a missing folder is an error here.
    EXPECT_EQ(noFolder.write("A", "x", "2"), std::errc::no_such_file_or_directory);

    // A line break would add lines of its own: refused, nothing written.
    writeFile(dir.path() / "a.ini", "[A]\nx=1\n");
    PrivateProfile file(dir.file("a.ini"));
    EXPECT_EQ(file.write("A", "x", "2\n[B]\ny=3"), std::errc::invalid_argument);
    // An equals sign in the key would move the split: "k=v" with the value "2" would read back as
    // the key k with the value "v=2". A closing bracket would likewise end the section name early.
    EXPECT_EQ(file.write("A", "k=v", "2"), std::errc::invalid_argument);
    EXPECT_EQ(file.write("A]", "x", "2"), std::errc::invalid_argument);
    EXPECT_EQ(readFile(dir.path() / "a.ini"), "[A]\nx=1\n");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Several keys in one replacement: the file reads exactly as after the same writes one by one,
// including a key written twice, a key in another spelling and sections made on the way.
TEST(PrivateProfile, WritingSeveralKeysAtOnceLeavesTheFileOfTheSingleWrites) {
    // The order of the entries matters. The second Name overwrites the first, K2 lands in the
    // section that the earlier New entry made, and " other " has to match "[ Other ]" once the
    // blanks are trimmed.
    const std::vector<PrivateProfile::Entry> entries {
        {"Main", "Name", "first"}, {"New", "k", "1"},     {" other ", "b", "2"}, {"MAIN", "NAME", "second"},
        {"new", "K2", "3"},        {"Last", "more", "4"}, {"Fresh", "x", ""},
    };
    // The empty start makes the entries build their sections from nothing, while the awkward file
    // mixes changed lines, added keys and new sections.
    for (const std::string& start : {awkwardFile, std::string()}) {
        const TempDir dir;
        writeFile(dir.path() / "one.ini", start);
        writeFile(dir.path() / "all.ini", start);
        PrivateProfile oneByOne(dir.file("one.ini"));
        for (const auto& entry : entries) {
            ASSERT_FALSE(oneByOne.write(entry.section, entry.key, entry.value));
        }
        PrivateProfile atOnce(dir.file("all.ini"));
        ASSERT_FALSE(atOnce.write(entries));
        EXPECT_EQ(readFile(dir.path() / "all.ini"), readFile(dir.path() / "one.ini"));
        EXPECT_EQ(atOnce.read("main", "name"), "second");
    }
}

TEST(PrivateProfile, OneKeyThatCannotBeWrittenStopsTheWholeWrite) {
    const TempDir dir;
    writeFile(dir.path() / "a.ini", "[A]\nx=1\n");
    PrivateProfile file(dir.file("a.ini"));
    // The bad value stands between two good entries, so neither the one before it nor the one
    // after it may reach the file.
    EXPECT_EQ(file.write({{"A", "x", "2"}, {"A", "y", "bad\nvalue"}, {"B", "z", "3"}}),
              std::errc::invalid_argument);
    EXPECT_EQ(readFile(dir.path() / "a.ini"), "[A]\nx=1\n");

    // Nothing to write: a missing file stays missing.
    PrivateProfile missing(dir.file("none.ini"));
    // An empty list counts as success, not as an error.
    EXPECT_FALSE(missing.write(std::vector<PrivateProfile::Entry> {}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.ini"));
}

TEST(PrivateProfile, WriteKeepsModeAndWritesThroughSymlink) {
    const TempDir dir;
    writeFile(dir.path() / "real.ini", "[A]\nx=1\n");
    ::chmod(dir.file("real.ini").c_str(), 0640);
    std::filesystem::create_symlink(dir.path() / "real.ini", dir.path() / "link.ini");

    PrivateProfile link(dir.file("link.ini"));
    ASSERT_FALSE(link.write("A", "x", "2"));
    // A rename onto the link's own path would leave a regular file there and real.ini unchanged,
    // so the link has to be resolved before writing.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ini"));
    EXPECT_EQ(readFile(dir.path() / "real.ini"), "[A]\nx=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("real.ini").c_str(), &info), 0);
    // The mode 0640 is set explicitly above, so that it differs from what a newly made file would
    // usually get.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(PrivateProfile, SeesChangesMadeByOthersBetweenReads) {
    const TempDir dir;
    const auto path = dir.path() / "a.ini";
    writeFile(path, "[A]\nx=1\n");
    PrivateProfile reader(path.string());
    ASSERT_EQ(reader.read("A", "x"), "1");

    // Same size, edited in place, within what may be one clock tick: the stamps must differ in
    // something; force the modification time apart in case the clock is coarse.
    writeFile(path, "[A]\nx=2\n");
    // UTIME_OMIT leaves the access time alone; the modification time becomes 1000 seconds and 123
    // nanoseconds after the epoch, far from that of the first write.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 123}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    // The same reader object returned "1" before, so it may not answer from an earlier read once
    // the file has changed.
    EXPECT_EQ(reader.read("A", "x"), "2");

    // A write through another object on the same file is seen at once.
    PrivateProfile writer(path.string());
    ASSERT_FALSE(writer.write("A", "x", "3"));
    EXPECT_EQ(reader.read("A", "x"), "3");

    std::filesystem::remove(path);
    // A deleted file must not leave the last value "3" readable.
    EXPECT_EQ(reader.read("A", "x"), std::nullopt);
}

TEST(PrivateProfile, RemoveDropsEveryCopyOfTheKey) {
    const TempDir dir;
    writeFile(dir.path() / "a.ini", "[A]\nKey=1\nkey=2\nother=3\n[a]\nKEY=4\n[B]\nkey=5");
    PrivateProfile file(dir.file("a.ini"));
    ASSERT_FALSE(file.remove("a", "key"));
    // Both [A] and the repeated [a] lose their copies, while [B] keeps its own. Removing only the
    // first Key=1 would bring key=2 to light on the next read. Emptied sections keep their
    // headers, and the last line still has no line end.
    EXPECT_EQ(readFile(dir.path() / "a.ini"), "[A]\nother=3\n[a]\n[B]\nkey=5");
    EXPECT_EQ(file.read("A", "key"), std::nullopt);

    // Removing from a missing file succeeds, since the key is already absent, and creates nothing.
    EXPECT_FALSE(PrivateProfile(dir.file("none.ini")).remove("A", "key"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.ini"));
}
