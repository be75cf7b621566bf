/*
 * Checks packing and unpacking built on minizip against real files in temporary folders. Archives
 * are packed with zipFiles or, where a test needs names zipFiles would not store, written straight
 * through minizip by writeArchive. Results are read back by readArchive for an archive and by
 * filesUnder for a folder. A failure is expected as a thrown ErrorEv, which errorMessage turns
 * into a string to compare. Larger contents come from bytes, which gives the same text again for
 * the same size and seed.
 */
#include "core/archive/UnzipArchive.h"
#include "core/archive/ZipArchive.h"
#include "core/events/ErrorEv.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <utility>
#include <utime.h>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// An archive with exactly the given entry names and contents, bypassing zipFiles' naming, so
// that tests can hold names no packer of ours would write.
void writeArchive(const std::string& path, const Entries& entries) {
    // An ASSERT macro returns from the function it stands in, so it needs a void function, and a
    // failure here ends this helper but not the test that called it.
    zipFile archive = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        zip_fileinfo info {};
        ASSERT_EQ(zipOpenNewFileInZip(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        if (!content.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(archive, content.data(), static_cast<unsigned>(content.size())),
                      ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(archive), ZIP_OK);
    }
    ASSERT_EQ(zipClose(archive, nullptr), ZIP_OK);
}

// Entry names and contents in archive order.
Entries readArchive(const std::string& path) {
    Entries entries;
    UnzipArchive archive(path);
    EXPECT_TRUE(archive.isOpen());
    if (!archive.isOpen()) {
        return entries;
    }
    for (int result = unzGoToFirstFile(archive.handle()); result == UNZ_OK;
         result = unzGoToNextFile(archive.handle())) {
        char name[1024] = {};
        unz_file_info info {};
        unzGetCurrentFileInfo(archive.handle(), &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        std::string content(info.uncompressed_size, '\0');
        unzOpenCurrentFile(archive.handle());
        if (!content.empty()) {
            EXPECT_EQ(
                unzReadCurrentFile(archive.handle(), content.data(), static_cast<unsigned>(content.size())),
                static_cast<int>(content.size()));
        }
        // After a complete read minizip compares the checksum at this point and returns something
        // other than UNZ_OK if it differs, so this covers the content too.
        EXPECT_EQ(unzCloseCurrentFile(archive.handle()), UNZ_OK);
        entries.emplace_back(name, content);
    }
    return entries;
}

// Every regular file under root, by path relative to root, with its content.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    // A map sorts by path, so the order of the directory walk does not matter. Folders leave no
    // entry; tests ask for those separately.
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) {
            files[fs::relative(item.path(), root).string()] = readFile(item.path());
        }
    }
    return files;
}

// Repeatable noise: each step multiplies and adds modulo 2^32, and the byte comes from bits 16 to
// 23. Seed 1 becomes 0x41C67EA6 in the first step, so the first byte is 0xC6. Such content hardly
// shrinks when deflated, which the corruption test relies on.
std::string bytes(std::size_t count, unsigned seed) {
    std::string text(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        text[i] = static_cast<char>(seed >> 16);
    }
    return text;
}

// Returns "(no error)" when the action ends normally, so a missing error fails the comparison with
// a readable text. code is written on an ErrorEv alone, and other exceptions pass through to the
// test framework.
template <typename Action>
std::string errorMessage(Action action, std::int32_t* code = nullptr) {
    try {
        action();
    } catch (const ErrorEv& error) {
        if (code != nullptr) {
            *code = error.code;
        }
        return error.message;
    }
    return "(no error)";
}

void extractInto(const std::string& archivePath, const std::string& destination, bool withoutPaths = false) {
    UnzipArchive archive(archivePath);
    ASSERT_TRUE(archive.isOpen());
    extractAll(archive.handle(), destination, withoutPaths);
}

// Both separators end a folder part, even mixed in one path. The number is dropped before an upper
// case .WUB at the very end: x.2.WUB gives x.WUB, while x.2.wub and a.WUB.txt stay as they are.
TEST(ZipEntryName, TakesTheFileNameAndFoldsNumberedDescriptors) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Quorvana\\x.2.WUB", "x.WUB"},
        {"/tmp/pack/x.WUB", "x.WUB"},
        {"folder\\base.3.WUB", "base.WUB"},
        {"x.2.wub", "x.2.wub"},
        {"x.2.Wub", "x.2.Wub"},
        {"model.x", "model.x"},
        {"plain", "plain"},
        {"a.WUB.txt", "a.WUB.txt"},
        {"dir/sub\\GamePic.bmp", "GamePic.bmp"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(zipEntryName(path), name) << path;
    }
}

// Two dots count as climbing when they are a whole path part: "a..b" and "..a/b" pass, while
// "dir/.." is refused although it would end in the folder itself. A drive letter is refused even
// without a separator, as in "c:x".
TEST(ZipEntryName, RefusesNamesThatLeaveTheFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"a.txt", true},        {"dir/a.txt", true},   {"dir\\a.txt", true}, {"dir/", true},
        {"a..b", true},         {"..a/b", true},       {"../evil", false},   {"..", false},
        {"dir/../../x", false}, {"dir\\..\\x", false}, {"/abs", false},      {"\\abs", false},
        {"C:\\x", false},       {"c:x", false},        {"dir/..", false},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(isSafeZipEntryName(name), safe) << name;
    }
}

TEST(ZipFiles, StoresOneEntryPerFileInListOrder) {
    TempDir dir;
    // Sizes around the block size catch a lost or repeated block.
    writeFile(dir.path() / "exact.bin", bytes(zipBlockSize, 1));
    writeFile(dir.path() / "over.bin", bytes(zipBlockSize * 2 + 1, 2));
    writeFile(dir.path() / "empty.txt", "");
    // Both this file and the next are stored as x.WUB; the differing ID lines show that neither
    // entry replaces the other and that list order decides which comes first.
    writeFile(dir.path() / "sub" / "x.2.WUB", "[DEDU]\nID=2\n");
    writeFile(dir.path() / "x.WUB", "[DEDU]\nID=1\n");
    const std::string archive = dir.file("temp.wbp");
    writeFile(archive, "old content that must be replaced");

    zipFiles({dir.file("exact.bin"), dir.file("over.bin"), dir.file("empty.txt"), dir.file("sub/x.2.WUB"),
              dir.file("x.WUB")},
             archive);

    const Entries expected = {{"exact.bin", bytes(zipBlockSize, 1)},
                              {"over.bin", bytes(zipBlockSize * 2 + 1, 2)},
                              {"empty.txt", ""},
                              {"x.WUB", "[DEDU]\nID=2\n"},
                              {"x.WUB", "[DEDU]\nID=1\n"}};
    EXPECT_EQ(readArchive(archive), expected);
}

// The path differs from the file on disk in separators and case. The entry is named after the path
// as given, hence model.x and not Model.X.
TEST(ZipFiles, ResolvesBackslashesAndLetterCase) {
    TempDir dir;
    writeFile(dir.path() / "Type" / "Model.X", "model");
    const std::string archive = dir.file("temp.wbp");
    zipFiles({dir.path().string() + "\\type\\model.x"}, archive);
    EXPECT_EQ(readArchive(archive), (Entries {{"model.x", "model"}}));
}

TEST(ZipFiles, EntryCarriesTheFileTime) {
    TempDir dir;
    writeFile(dir.path() / "a.txt", "a");
    std::tm when {};
    when.tm_year = 2004 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 17;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 31;
    // A negative value lets mktime work out whether daylight saving time applies, so the local
    // time stays 13:45:31.
    when.tm_isdst = -1;
    const utimbuf times {std::mktime(&when), std::mktime(&when)};
    ASSERT_EQ(::utime(dir.file("a.txt").c_str(), &times), 0);

    std::uint32_t dosDateTime = 7;
    ASSERT_TRUE(fileDosTime(dir.file("a.txt"), dosDateTime));
    // A DOS date holds the years since 1980, the month and the day: 2004-06-17 is 24, 6 and 17,
    // which gives 0x30D1. tm_mon above is 5 because it counts from 0.
    const std::uint32_t date = (24u << 9) | (6u << 5) | 17u;
    // DOS time keeps seconds in steps of two: 31 becomes 15, and 13:45:31 gives 0x6DAF. With the
    // date in the upper half the whole value is 0x30D16DAF.
    const std::uint32_t time = (13u << 11) | (45u << 5) | 15u;
    EXPECT_EQ(dosDateTime, (date << 16) | time);

    zipFiles({dir.file("a.txt")}, dir.file("t.zip"));
    UnzipArchive archive(dir.file("t.zip"));
    unz_file_info info {};
    ASSERT_EQ(unzGetCurrentFileInfo(archive.handle(), &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_EQ(info.dosDate, dosDateTime);

    std::uint32_t untouched = 7;
    EXPECT_FALSE(fileDosTime(dir.file("missing.txt"), untouched));
    EXPECT_EQ(untouched, 7u);
}

TEST(ZipFiles, FailuresCarryTheirMessages) {
    TempDir dir;
    writeFile(dir.path() / "a.txt", "a");
    std::int32_t code = -1;
    const std::string missing = dir.file("missing.WUB");
    // The list fails at its second file. The archive is still opened further down, which needs its
    // central directory, so zipFiles has to finish the archive on the way out even when it throws.
    EXPECT_EQ(errorMessage(
                  [&] {
                      zipFiles({dir.file("a.txt"), missing}, dir.file("t.zip"));
                  },
                  &code),
              "error in opening " + missing + " file to be ziped\n");
    EXPECT_EQ(code, 1);
    // The entries before the failure stay in the partly written archive.
    EXPECT_EQ(readArchive(dir.file("t.zip")).front(), (std::pair<std::string, std::string> {"a.txt", "a"}));

    const std::string noFolder = dir.file("no/such/folder/t.zip");
    EXPECT_EQ(errorMessage([&] { zipFiles({dir.file("a.txt")}, noFolder); }),
              "error opening " + noFolder + "\n");

    // A folder opens for reading but cannot be read.
    fs::create_directory(dir.path() / "folder");
    EXPECT_EQ(errorMessage([&] { zipFiles({dir.file("folder")}, dir.file("t.zip")); }),
              "error in reading " + dir.file("folder") + "\n");
}

TEST(ExtractAll, RoundTripsZipFiles) {
    TempDir dir;
    std::map<std::string, std::string> files = {{"a.txt", "alpha"},
                                                {"empty", ""},
                                                {"big.bin", bytes(zipBlockSize * 3 + 17, 3)},
                                                {"x.WUB", "[DEDU]\n"}};
    std::vector<std::string> paths;
    for (const auto& [name, content] : files) {
        writeFile(dir.path() / "in" / name, content);
        paths.push_back(dir.file("in/" + name));
    }
    zipFiles(paths, dir.file("p.wbp"));
    fs::create_directory(dir.path() / "out");
    extractInto(dir.file("p.wbp"), dir.file("out"));
    EXPECT_EQ(filesUnder(dir.path() / "out"), files);
}

// dir/sub and deep/er have no entry of their own, so they must be made on the way to their files,
// whichever separator the name uses.
TEST(ExtractAll, KeepsInnerPathsAndCreatesFolders) {
    TempDir dir;
    writeArchive(dir.file("s.WBS"), {{"top.txt", "top"},
                                     {"empty/", ""},
                                     {"dir/a.txt", "a"},
                                     {"dir\\sub\\b.bin", bytes(zipBlockSize + 5, 4)},
                                     {"deep/er/c.txt", "c"}});
    // Existing files are replaced without asking.
    writeFile(dir.path() / "out" / "top.txt", "old top, longer than the new one");

    extractInto(dir.file("s.WBS"), dir.file("out") + "\\");

    const std::map<std::string, std::string> expected = {{"top.txt", "top"},
                                                         {"dir/a.txt", "a"},
                                                         {"dir/sub/b.bin", bytes(zipBlockSize + 5, 4)},
                                                         {"deep/er/c.txt", "c"}};
    EXPECT_EQ(filesUnder(dir.path() / "out"), expected);
    EXPECT_TRUE(fs::is_directory(dir.path() / "out" / "empty"));
}

TEST(ExtractAll, WithoutPathsFlattensAndSkipsFolderEntries) {
    TempDir dir;
    writeArchive(dir.file("s.zip"), {{"dir/", ""}, {"dir/a.txt", "a"}, {"b.txt", "b"}});
    fs::create_directory(dir.path() / "out");
    extractInto(dir.file("s.zip"), dir.file("out"), true);
    const std::map<std::string, std::string> expected = {{"a.txt", "a"}, {"b.txt", "b"}};
    EXPECT_EQ(filesUnder(dir.path() / "out"), expected);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "dir"));
}

TEST(ExtractAll, RefusesAnArchiveWithAnEntryOutsideTheFolder) {
    for (const std::string bad : {"../evil", "/abs", "C:\\x", "ok/../../evil", "..\\evil"}) {
        TempDir dir;
        const std::string archive = dir.file("slip.zip");
        // The good entry comes first: the refusal must happen before anything is written.
        writeArchive(archive, {{"good.txt", "good"}, {"dir/", ""}, {bad, "evil"}});
        // The target lies below a/b so that "../evil" or "ok/../../evil" would end in a/b, still
        // inside the temporary folder, where the listing below would find it.
        const std::string target = dir.file("a/b/target");
        fs::create_directories(target);
        std::int32_t code = -1;
        EXPECT_EQ(errorMessage([&] { extractInto(archive, target); }, &code),
                  "error: zip entry " + bad + " would be written outside the destination folder\n");
        EXPECT_EQ(code, 1);
        // Nothing anywhere under the temporary folder but the archive and the empty target.
        EXPECT_EQ(filesUnder(dir.path()),
                  (std::map<std::string, std::string> {{"slip.zip", readFile(archive)}}))
            << bad;
        EXPECT_TRUE(fs::is_empty(target)) << bad;
        EXPECT_FALSE(fs::exists("/abs"));
    }
}

TEST(ExtractAll, RefusesAnEntryNameLongerThanTheBuffer) {
    TempDir dir;
    const std::string longName = std::string(zipEntryNameBufferSize + 40, 'n') + ".txt";
    writeArchive(dir.file("long.zip"), {{"first.txt", "1"}, {longName, "x"}});
    EXPECT_EQ(errorMessage([&] { extractInto(dir.file("long.zip"), dir.file("out")); }),
              "error: zip entry name longer than 255 characters\n");
    // first.txt has a short name, yet not even the destination exists: the names are checked
    // before the first entry is written.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));

    // One character under the buffer still fits.
    const std::string longest = std::string(zipEntryNameBufferSize - 1 - 4, 'n') + ".txt";
    // The name has zipEntryNameBufferSize - 5 letters and the four characters of .txt, one less
    // than the buffer, which leaves room for the terminating zero.
    writeArchive(dir.file("fits.zip"), {{longest, "x"}});
    fs::create_directory(dir.path() / "out");
    extractInto(dir.file("fits.zip"), dir.file("out"));
    EXPECT_EQ(readFile(dir.path() / "out" / longest), "x");
}

TEST(ExtractAll, ReportsATargetThatCannotBeOpened) {
    TempDir dir;
    writeArchive(dir.file("s.zip"), {{"dir/a.txt", "a"}});
    // A file where the folder should be: the folder chain counts as existing, the open fails.
    writeFile(dir.path() / "out" / "dir", "in the way");
    EXPECT_EQ(errorMessage([&] { extractInto(dir.file("s.zip"), dir.file("out")); }),
              "error opening " + dir.file("out/dir/a.txt") + "\n");
    EXPECT_EQ(readFile(dir.path() / "out" / "dir"), "in the way");

    // A flattened extraction does not create the destination, so a missing folder shows up when
    // the first file is opened.
    writeArchive(dir.file("flat.zip"), {{"a.txt", "a"}});
    EXPECT_EQ(errorMessage([&] { extractInto(dir.file("flat.zip"), dir.file("none"), true); }),
              "error opening " + dir.file("none/a.txt") + "\n");
}

TEST(ExtractAll, ReportsACorruptEntry) {
    TempDir dir;
    // Noise hardly compresses, so the compressed data fills nearly the whole archive and the
    // midpoint lies inside it, away from the headers at both ends.
    const std::string content = bytes(4 * zipBlockSize, 5);
    writeArchive(dir.file("c.zip"), {{"a.bin", content}});
    // Flip bytes in the middle of the compressed data.
    std::string archive = readFile(dir.file("c.zip"));
    for (std::size_t i = archive.size() / 2; i < archive.size() / 2 + 16; ++i) {
        archive[i] = static_cast<char>(archive[i] ^ 0x5a);
    }
    writeFile(dir.path() / "c.zip", archive);
    fs::create_directory(dir.path() / "out");
    const std::string message = errorMessage([&] { extractInto(dir.file("c.zip"), dir.file("out")); });
    // Damage can surface in two places: inflate rejects the stream during a read, or it yields
    // wrong bytes and the checksum fails on closing. Which one depends on the bytes hit, so both
    // names are accepted.
    EXPECT_TRUE(message.starts_with("error -") && (message.find("unzReadCurrentFile") != std::string::npos ||
                                                   message.find("unzCloseCurrentFile") != std::string::npos))
        << message;
}

TEST(MakeDir, CreatesEveryMissingFolder) {
    TempDir dir;
    makeDir(dir.path().string() + "\\one\\two/three/");
    EXPECT_TRUE(fs::is_directory(dir.path() / "one" / "two" / "three"));
    // Existing folders, also spelt in another case, are passed over.
    makeDir(dir.file("ONE/two/four"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "one" / "two" / "four"));
    EXPECT_FALSE(fs::exists(dir.path() / "ONE"));
    makeDir(dir.file("one"));

    writeFile(dir.path() / "file", "x");
    EXPECT_EQ(errorMessage([&] { makeDir(dir.file("file/below")); }),
              "couldn't create directory " + dir.file("file/below") + "\n");
}

} // namespace
