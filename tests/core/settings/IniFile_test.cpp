/*
 * Covers reading typed values from an INI file and writing values back. The fixture creates a
 * sample file in a temporary folder, and the tests open it through file(), read with a fallback
 * where the method takes one, and compare exact results. Failed writes are expected to throw and
 * to leave the disk as it was. One test switches the locale of the whole process to show that
 * number handling does not follow it.
 */
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile(m_dir.path() / "WUBNovaWar.ini", "[Numbers]\n"
                                                   "half=2.5\n"
                                                   "spaced=  3  \n"
                                                   "tenth=0.1\n"
                                                   "word=abc\n"
                                                   "quoted=\"4.25\"\n"
                                                   "[Vectors]\n"
                                                   "plain=1, 2, 3\n"
                                                   "tight=1,2,3\n"
                                                   "two=1, 2\n"
                                                   "empty=\n"
                                                   "spaceBeforeComma=1 ,2,3\n"
                                                   "signs=+1.5, -2e1, .5 extra\n"
                                                   "[Rects]\n"
                                                   "r=10, 20, 30, 40\n"
                                                   "tight=1,2,3,4\n"
                                                   "short=5, 6\n"
                                                   "huge=2147483647, 0, 10, 0\n");
    }
    // The name differs in case from the file written in SetUp, so tests that find the sample
    // values also show that the case of the file name is ignored.
    IniFile file() const { return IniFile(m_dir.file("wubnovawar.INI")); }

    TempDir m_dir;
};

} // namespace

TEST_F(IniFileTest, ReadFloatIsSinglePrecision) {
    const IniFile ini = file();
    EXPECT_EQ(ini.readFloat("Numbers", "missing", -1), -1.0);
    EXPECT_EQ(ini.readFloat("Numbers", "half", 0), 2.5);
    EXPECT_EQ(ini.readFloat("Numbers", "spaced", 0), 3.0);
    // 0.1 has no exact binary form, and its float and double roundings differ. The result is the
    // float one widened, so comparing with plain 0.1 would fail.
    EXPECT_EQ(ini.readFloat("Numbers", "tenth", 0), static_cast<double>(0.1f));
    EXPECT_EQ(ini.readFloat("Numbers", "quoted", 0), 4.25);
    // The fallback is narrowed to single precision as well.
    EXPECT_EQ(ini.readFloat("Numbers", "missing", 0.1), static_cast<double>(0.1f));
    // Text that does not start with a number counts as missing and gives the fallback.
    EXPECT_EQ(ini.readFloat("Numbers", "word", 7), 7.0);
}

TEST_F(IniFileTest, ReadVectorNeedsAllThreeNumbers) {
    const IniFile ini = file();
    const Vec3d fallback(9, 8, 7);
    const struct {
        const char* key;
        Vec3d expected;
    } cases[] = {
        {"plain", {1, 2, 3}},       {"tight", {1, 2, 3}},  {"two", fallback},
        {"empty", fallback},        {"missing", fallback}, {"spaceBeforeComma", fallback},
        {"signs", {1.5, -20, 0.5}},
    };
    // A space is accepted after a comma but not before one, so "1 ,2,3" gives the fallback as a
    // whole, never a mix of read and fallback numbers. In "signs", -2e1 reads as -20 and the text
    // after .5 is ignored.
    for (const auto& c : cases) {
        const Vec3d v = ini.readVector("Vectors", c.key, fallback);
        EXPECT_EQ(v.x, c.expected.x) << c.key;
        EXPECT_EQ(v.y, c.expected.y) << c.key;
        EXPECT_EQ(v.z, c.expected.z) << c.key;
    }
}

TEST_F(IniFileTest, ReadRectTakesWidthAndHeight) {
    const IniFile ini = file();
    // The file holds left, top, width and height, while Rect holds the far edges: 10 + 30 = 40 and
    // 20 + 40 = 60.
    EXPECT_EQ(ini.readRect("Rects", "r"), (IniFile::Rect {10, 20, 40, 60}));
    EXPECT_EQ(ini.readRect("Rects", "tight"), (IniFile::Rect {1, 2, 4, 6}));
    EXPECT_EQ(ini.readRect("Rects", "missing"), (IniFile::Rect {0, 0, 0, 0}));
    // Absent width and height count as 0, so the far corner equals the near one.
    EXPECT_EQ(ini.readRect("Rects", "short"), (IniFile::Rect {5, 6, 5, 6}));
    // 2147483647 + 10 does not fit in an int; the edge stays at the largest value instead of
    // wrapping to a negative one.
    EXPECT_EQ(ini.readRect("Rects", "huge"), (IniFile::Rect {2147483647, 0, 2147483647, 0}));
}

TEST_F(IniFileTest, ReadStringKeepsAtMost1023Characters) {
    IniFile ini = file();
    ini.writeString("Long", "text", std::string(1500, 'x'));
    EXPECT_EQ(ini.readString("Long", "text", ""), std::string(1023, 'x'));
    // The limit applies to the fallback too, not just to text from the file.
    EXPECT_EQ(ini.readString("Long", "missing", std::string(1500, 'd')), std::string(1023, 'd'));
}

TEST_F(IniFileTest, NumbersIgnoreTheProcessLocale) {
    // A locale with a decimal comma, where one is installed; the C.UTF-8 fallback still checks
    // that nothing depends on the locale being "C".
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!comma) {
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    const IniFile ini = file();
    // A parser that followed a decimal-comma locale would stop at the point and give 2.
    EXPECT_EQ(ini.readFloat("Numbers", "half", 0), 2.5);
    EXPECT_EQ(IniFile::formatFloat(2.5), "2.500000");
    EXPECT_EQ(IniFile::formatVector(Vec3d(1, -0.5, 3)), "1.000000, -0.500000, 3.000000");
    // The locale belongs to the whole process, so later tests would inherit it if it were not put
    // back.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesFileUnchanged) {
    const std::string before = readFile(m_dir.path() / "WUBNovaWar.ini");
    ::chmod(m_dir.file("WUBNovaWar.ini").c_str(), 0444);
    IniFile readOnly = file();
    try {
        readOnly.writeString("Numbers", "half", "1");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message shows the file name as the caller gave it, not as it is spelled on disk.
        EXPECT_EQ(e.text(), "Permission denied : WritePrivateProfileString failed. FILE NAME:" +
                                m_dir.file("wubnovawar.INI"));
    }
    EXPECT_EQ(readFile(m_dir.path() / "WUBNovaWar.ini"), before);

    IniFile missingFolder(m_dir.file("nowhere/a.ini"));
    EXPECT_THROW(missingFolder.writeString("A", "b", "c"), Exception);
    // A failed write must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "nowhere"));
}

TEST_F(IniFileTest, WriteThenReadBack) {
    IniFile ini = file();
    // HALF replaces the existing half, because keys ignore case; a second key beside it could
    // leave the old 2.5 to be read below.
    ini.writeString("Numbers", "HALF", IniFile::formatFloat(0.75));
    ini.writeString("View", "eye", IniFile::formatVector(Vec3d(1, 2, 3)));
    EXPECT_EQ(ini.readFloat("numbers", "half", 0), 0.75);
    EXPECT_EQ(ini.readVector("view", "EYE", Vec3d()).z, 3.0);
    EXPECT_EQ(ini.getFileName(), m_dir.file("wubnovawar.INI"));
}
