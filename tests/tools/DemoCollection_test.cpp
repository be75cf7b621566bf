// The demo installation the build assembled: the tables agree with each other, and every file
// they or the attribute files name exists and opens through the engine's own readers.

#include "DemoRows.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "engine/GraphicObject.h"
#include "engine/Picture.h"
#include "engine/TextureManager.h"
#include "platform/FileSystem.h"
#include "platform/audio/MediaPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests start from table rows read here, follow the folder and file names in them through
// existing(), and open the files with Picture, GraphicObject, IniFile or MediaPlayer. A file that
// is present but unreadable to the engine therefore fails as well.
const std::string demoDir = DEDU_DEMO_DIR;

using demotest::Row;

std::vector<Row> rowsOf(const std::string& table) {
    return demotest::rowsOf(demoDir, table);
}

// A path of the installation as data names it (backslashes, any letter case).
std::string existing(const std::string& folder, const std::string& name) {
    // This only builds and resolves the path. Callers hand the result to fs::exists or to a
    // loader, which does the actual check.
    return platform::fs::resolvePath(folder + "\\" + name);
}

std::uintmax_t errorLogSize() {
    return fs::exists("ErrorLog.txt") ? fs::file_size("ErrorLog.txt") : 0;
}

// Walks the text one character at a time, checking that each lead byte is followed by as many
// continuation bytes as it announces. Empty text is valid.
bool validUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of bytes that follow: 0xD7 >> 5 is 6, so
        // one; 0xE2 >> 4 is 14, so two; 0xF0 >> 3 is 30, so three. A stray continuation byte such
        // as 0x80 matches none and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Rejects a sequence cut off by the end of the text. In a text of 3 bytes, a two-byte lead
        // at index 2 gives 2 + 1 >= 3 and fails. For a single byte the bound is one higher, so it
        // always passes. Testing extra < 0 first keeps -1 out of the unsigned sum.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // Continuation bytes have the form 10xxxxxx, so the top two bits must equal 2: 0x90
            // passes, and 0xD7 gives 3 and fails.
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 2) {
                return false;
            }
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The loops must keep their order: series ids are collected first, then types are checked against
// them, then characters against the type ids.
TEST(DemoCollection, EveryCharacterHasItsTypeAndEveryTypeItsSeriesAndFolder) {
    const auto series = rowsOf(db::SERIES::TABLE);
    const auto types = rowsOf(db::WUBTYPES::TABLE);
    const auto characters = rowsOf(db::DEDU::TABLE);
    ASSERT_GE(series.size(), 3u);
    ASSERT_GE(characters.size(), 8u);

    std::map<std::string, int> typesPerSeries;
    std::set<std::string> seriesIds;
    for (const Row& s : series) {
        EXPECT_TRUE(seriesIds.insert(s.at(db::SERIES::SERIESID)).second) << "series id twice";
        EXPECT_TRUE(fs::exists(existing(demoDir, s.at(db::SERIES::ATTRFNAME))))
            << s.at(db::SERIES::ATTRFNAME);
        Picture background;
        EXPECT_TRUE(background.load(existing(demoDir, s.at(db::SERIES::BGIMAGEFNAME))))
            << s.at(db::SERIES::BGIMAGEFNAME);
    }
    std::set<std::string> typeIds;
    for (const Row& t : types) {
        EXPECT_TRUE(typeIds.insert(t.at(db::WUBTYPES::TYPEID)).second) << "type id twice";
        EXPECT_TRUE(seriesIds.count(t.at(db::WUBTYPES::SERIESID))) << t.at(db::WUBTYPES::TYPENAME);
        // A new key starts at 0, so the first type of a series brings its count to 1. The limits
        // of 4 to 6 are checked once all types are counted.
        ++typesPerSeries[t.at(db::WUBTYPES::SERIESID)];
        EXPECT_TRUE(fs::is_directory(existing(demoDir, t.at(db::WUBTYPES::DIRNAME))))
            << t.at(db::WUBTYPES::DIRNAME);
        // stoi throws on an empty or non-numeric value, which also fails the test.
        EXPECT_GT(std::stoi(t.at(db::WUBTYPES::XPOS)), 0) << "no place on the series page";
    }
    for (const auto& [id, count] : typesPerSeries) {
        EXPECT_GE(count, 4) << "series " << id;
        EXPECT_LE(count, 6) << "series " << id;
    }
    std::set<std::string> characterIds;
    for (const Row& c : characters) {
        EXPECT_TRUE(characterIds.insert(c.at(db::DEDU::ID)).second) << "character id twice";
        EXPECT_TRUE(typeIds.count(c.at(db::DEDU::TYPEID))) << c.at(db::DEDU::ID);
        EXPECT_TRUE(fs::exists(existing(demoDir, c.at(db::DEDU::FILENAME)))) << c.at(db::DEDU::FILENAME);
        const std::string location = c.at(db::DEDU::LOCATION);
        EXPECT_TRUE(location == "c" || location == "s") << c.at(db::DEDU::ID);
    }
}

TEST(DemoCollection, EveryFileAnAttributeFileNamesOpens) {
    // The two vectors run in parallel: entry i of one belongs to entry i of the other, so both
    // must be extended together. MissingWub is put in by hand and gets the same checks as the
    // types from the table.
    std::vector<std::string> folders {"MissingWub"};
    std::vector<std::string> attributeFiles {"MissingWub.TYP"};
    for (const Row& t : rowsOf(db::WUBTYPES::TABLE)) {
        folders.push_back(t.at(db::WUBTYPES::DIRNAME));
        attributeFiles.push_back(t.at(db::WUBTYPES::ATTRFNAME));
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string folder = existing(demoDir, folders[i]);
        const std::string attributes = existing(folder, attributeFiles[i]);
        ASSERT_TRUE(fs::exists(attributes)) << attributes;
        const IniFile ini(attributes);
        SCOPED_TRACE(folders[i]);

        // The model, with its textures, and its greeting animation.
        TextureManager textures(folder);
        const std::string modelFile = ini.readString("WubData", "XFileName", "");
        ASSERT_TRUE(fs::exists(existing(folder, modelFile))) << modelFile;
        // Taken before the model is constructed, so a line logged by the constructor counts
        // against it as well as one logged by load().
        const auto logBefore = errorLogSize();
        GraphicObject model(folder, modelFile, textures);
        EXPECT_EQ(model.load(), 0);
        EXPECT_EQ(errorLogSize(), logBefore) << "loading " << modelFile << " logged a line";
        EXPECT_NE(model.root(), nullptr);
        EXPECT_NE(model.animationSet(), nullptr) << "nothing to play on opening";

        // Game pictures and the tree icon.
        for (const std::string& picture :
             std::vector<std::string> {"GamePic.bmp", "GamePic.gif", "icon" + folders[i] + ".gif"}) {
            // The icon's name is built from the folder name, so folder MissingWub needs
            // iconMissingWub.gif. Renaming a folder means renaming its icon.
            Picture p;
            EXPECT_TRUE(p.load(existing(folder, picture))) << picture;
        }
        Picture icon;
        // Loaded again under an ASSERT because the size checks below dereference the bitmap, which
        // needs a successful load.
        ASSERT_TRUE(icon.load(existing(folder, "icon" + folders[i] + ".gif")));
        EXPECT_EQ(icon.bitmap()->width(), 24) << "the tree's icons are 24 x 24";
        EXPECT_EQ(icon.bitmap()->height(), 24) << "the tree's icons are 24 x 24";

        // The sound, as long as the attribute file says.
        const std::string sound = ini.readString("WubData", "SoundFileName", "");
        // A sound is optional, but once named it must open and have the stated length.
        if (!sound.empty()) {
            platform::audio::MediaPlayer player;
            ASSERT_TRUE(player.open(existing(folder, sound))) << sound;
            // The default of -1 makes a missing duration fail, as no real length comes near it.
            const double seconds = ini.readFloat("WubData", "soundTimeToLast", -1.0);
            // The player's length is divided by 1000 to compare it in seconds. With 2.0 in the
            // attribute file, 2050 ms passes (0.05 off) and 2100 ms fails (0.1 off).
            EXPECT_NEAR(player.length() / 1000.0, seconds, 0.08) << sound;
        }
        const std::string talk = ini.readString("WubData", "TalkFile", "");
        if (!talk.empty()) {
            // A talk file is optional too; if named, it must hold at least a non-empty text1 in
            // its IDLETALK section.
            EXPECT_FALSE(IniFile(existing(folder, talk)).readString("IDLETALK", "text1", "").empty()) << talk;
        }
    }
}

TEST(DemoCollection, EveryRowOfTheTablesReads) {
    // A comma inside a value splits it: the row then has more values than the table has columns.
    for (const char* table : {db::DEDU::TABLE, db::WUBTYPES::TABLE, db::SERIES::TABLE, db::POPDATA::TABLE,
                              db::TEXTSTRING::TABLE, db::SERVERWUBTYPES::TABLE, db::SERVERSERIES::TABLE,
                              db::SERVERPOPDATA::TABLE, db::SERVERWUBS::TABLE, db::WUBSTODOWNLOAD::TABLE}) {
        // Only the reading is checked, so a table without rows passes here.
        EXPECT_NO_THROW(rowsOf(table)) << table;
    }
}

TEST(DemoCollection, EveryTextHasItsEnglishAndHebrewRows) {
    std::map<std::string, std::string> texts;
    for (const Row& r : rowsOf(db::TEXTSTRING::TABLE)) {
        // Assignment means that the last row wins if a subject occurs twice.
        texts[r.at(db::TEXTSTRING::SUBJECT)] = r.at(db::TEXTSTRING::STRINGTEXT);
        EXPECT_TRUE(validUtf8(r.at(db::TEXTSTRING::STRINGTEXT))) << r.at(db::TEXTSTRING::SUBJECT);
    }
    for (const char* id : {"WUBSNAME", "WUBSNUMBER", "SERIESINSTRUCT", "REGISTERNOW", "YOUWON", "YOULOST",
                           "GAMEOVER", "DOWNLOADPROBLEM"}) {
        // The keys are the id and the language joined, such as YOUWONENGLISH. A missing row yields
        // an empty string from operator[], so it fails in the same way as an empty text.
        EXPECT_FALSE(texts[std::string(id) + "ENGLISH"].empty()) << id;
        const std::string hebrew = texts[std::string(id) + "HEBREW"];
        ASSERT_FALSE(hebrew.empty()) << id;
        // Hebrew letters are U+05D0 to U+05EA: two bytes beginning 0xD7.
        EXPECT_NE(hebrew.find('\xD7'), std::string::npos) << id << " is not Hebrew";
    }
    DbTable params(db::GENERALPARAMS::TABLE, demoDir);
    params.selectWhere(db::GENERALPARAMS::PARAM, "CURRENTLEVEL");
    // The query is set up first and a row fetched second; getField below needs that row, so the
    // test stops if there is none.
    ASSERT_TRUE(params.fetchNext());
    EXPECT_GE(std::stoi(params.getField(db::GENERALPARAMS::VALUE)), 1);
}

TEST(DemoCollection, TheViewsPicturesAreThere) {
    for (const char* name :
         {"Quorvana_entrance.jpg", "Quorvana_entranceLONG.jpg", "SeriesIcon.bmp",
          "MissingWub\\unavailable.bmp", "MissingWub\\iconMissingWub.gif", "Skin\\UnSelect.bmp",
          "Skin\\Select.bmp", "Skin\\iconServer.gif", "Skin\\DownloadedWubIcon.gif"}) {
        Picture p;
        // Each picture is decoded, not just looked up, so a damaged file fails like a missing one.
        EXPECT_TRUE(p.load(existing(demoDir, name))) << name;
    }
}

} // namespace
