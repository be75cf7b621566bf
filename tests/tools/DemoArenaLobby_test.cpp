// The arena lobby's content in the built demo installation: each skin's lobby settings open a page
// that exists, the lobby's and game log's pages offer every function and element the hub uses,
// the pictures the hub names are there, and the lobby's texts read well in both languages.

#include "tests/tools/DemoRows.h"

#include "tools/content/ArenaLobbyPictures.h"
#include "tools/content/DemoSkin.h"

#include "core/settings/IniFile.h"
#include "core/tables/TableNames.h"
#include "engine/JpegFile.h"
#include "engine/Picture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the lobby's files and tables straight from disk, with no browser or hub running, and
// compares them with the names and sizes the hub relies on. Pages are searched as plain text
// together with their scripts, so a function or element counts as present only in the exact
// spelling searched for. Pictures are decoded, and the arrows' colour and direction are judged
// from their pixels. The tests are independent of each other; all but the one that draws the
// pictures twice into temporary folders need the installation to be built first.
const fs::path demoDir = DEDU_DEMO_DIR;

// Binary mode keeps the bytes as they are, so files can be compared exactly. A file that cannot be
// opened gives empty text, which callers have to tell from a real one.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last two numbers are a size, not a corner: 10,20,300,200 ends at 310 across and 220 down.
struct Rect {
    int left {0}, top {0}, width {0}, height {0};
};

// True only if all four numbers are read. On failure the numbers read so far stay in rect, so it
// is not to be used then.
bool parseRect(const std::string& text, Rect& rect) {
    return std::sscanf(text.c_str(), "%d , %d , %d , %d", &rect.left, &rect.top, &rect.width, &rect.height) ==
           4;
}

TEST(DemoArenaLobby, EachSkinOpensItsOwnLobbyPageWithTheLobbysButtons) {
    for (const DemoSkin::Layout& layout : DemoSkin::layouts) {
        SCOPED_TRACE(layout.folder);
        const fs::path folder = demoDir / "Skin" / layout.folder / "WubNovaWar";
        ASSERT_TRUE(fs::exists(folder / "WubNovaWar.ini"));
        const IniFile ini((folder / "WubNovaWar.ini").string());

        for (const char* key : {"Main_CORD", "Toggle_CORD"}) {
            Rect rect;
            ASSERT_TRUE(parseRect(ini.readString("CLIENTINFO", key, ""), rect)) << key;
            EXPECT_GT(rect.width, 0) << key;
            EXPECT_GT(rect.height, 0) << key;
            // The right edge, left plus width, may touch the skin's own width but not pass it; the
            // next line does the same for the height.
            EXPECT_LE(rect.left + rect.width, layout.width) << key;
            EXPECT_LE(rect.top + rect.height, layout.height) << key;
        }
        EXPECT_EQ(ini.readString("CLIENTINFO", "TOGGLE_TREE_ONSTART", ""), "0");
        // The hub opens the installation folder + "\" + Page: spelt exactly as the file is.
        const std::string page = ini.readString("MAIN_PAGE", "Page", "");
        EXPECT_EQ(page, layout.gamePage);
        EXPECT_TRUE(fs::is_regular_file(demoDir / page)) << page;

        // The button's name, which is the first field of its line, and the tooltip expected in the
        // sixth.
        const std::map<std::string, std::string> tooltips = {{"BUTTON_ADDWUB", "Add the picked Dedu"},
                                                             {"BUTTON_STARTGAME", "Start a game"},
                                                             {"BUTTON_CANCEL", "Choose again"}};
        for (const char* section : {"Main_BUTTONINFO", "Toggle_BUTTONINFO"}) {
            std::map<std::string, std::string> found;
            for (int key = 1; key <= 3; ++key) {
                const std::string line = ini.readString(section, std::to_string(key), "");
                std::vector<std::string> fields;
                std::istringstream in(line);
                // getline yields no field after a trailing comma, and a comma inside a tooltip
                // would split it, so either changes the count.
                for (std::string field; std::getline(in, field, ',');) {
                    fields.push_back(field);
                }
                // Has to be fatal: a missing key gives no fields at all, and the next line reads
                // indices 0 and 5.
                ASSERT_EQ(fields.size(), 7u) << section << " " << line;
                found[fields[0]] = fields[5];
            }
            // Comparing whole maps lets the buttons stand in any order under the keys 1 to 3,
            // while a button named twice leaves one missing and fails.
            EXPECT_EQ(found, tooltips) << section;
        }
        for (const char* picture : {"ADDWUB", "STARTGAME", "CANCEL"}) {
            // Twelve bitmaps for each skin, from ADDWUB_1.bmp to CANCEL_4.bmp.
            for (int state = 1; state <= 4; ++state) {
                const std::string name = std::string(picture) + "_" + std::to_string(state) + ".bmp";
                EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
            }
        }
    }
}

// A page with the scripts it loads, which must lie in the installation too.
std::string pageWithScripts(const std::string& name) {
    std::string text = readText(demoDir / name);
    EXPECT_FALSE(text.empty()) << name;
    // Finds only tags in which src directly follows "<script " and is in double quotes; a page
    // written otherwise would have its functions reported as absent.
    const std::regex script("<script src=\"([^\"]+)\"");
    std::string scripts;
    // The iterator points into text, so the scripts are collected in a string of their own and
    // joined on after the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), script); it != std::sregex_iterator();
         ++it) {
        const fs::path file = demoDir / (*it)[1].str();
        EXPECT_TRUE(fs::is_regular_file(file)) << name << " loads " << file;
        scripts += readText(file);
    }
    return text + scripts;
}

// Checks one page against the names it must offer. The expectations are not fatal, so one run
// reports everything that is absent.
void expectContract(const std::string& name, const std::vector<std::string>& functions,
                    const std::vector<std::string>& elements) {
    SCOPED_TRACE(name);
    const std::string text = pageWithScripts(name);
    for (const std::string& function : functions) {
        // The bracket ends the name, so a longer name that begins the same does not count. A
        // function assigned to a variable is not found either.
        EXPECT_NE(text.find("function " + function + "("), std::string::npos) << function;
    }
    for (const std::string& element : elements) {
        EXPECT_NE(text.find("id=\"" + element + "\""), std::string::npos) << element;
    }
    EXPECT_NE(text.find("<input type=\"hidden\" id=\"storeLink\" value=\"qv_site/store.htm\">"),
              std::string::npos);
    // The lobby's pages get no script object, and the hub binds the elements of the top
    // document only.
    for (const char* absent : {"<frame", "<iframe", "mainApp"}) {
        // The search covers the scripts as well as the page, and "<frame" also rules out a
        // frameset.
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

TEST(DemoArenaLobby, PagesOfferEveryFunctionAndElementTheHubUses) {
    for (const DemoSkin::Layout& layout : DemoSkin::layouts) {
        expectContract(
            layout.gamePage,
            {"changeImageNumber", "setNewWubImage", "setWubShieldValue", "setWubTimeValue",
             "setWubWeaponValue", "enableBtn", "disableBtn", "swapBtnImg", "setLevelStartImage",
             "setLevelNumberDisplayRow", "setLevelLogDisplayRow"},
            {"hiddenLevelUpButton", "hiddenLevelDownButton", "hiddenStoreButton", "lvlUp", "lvlDown"});
    }
    // Two prefixes and three sizes make six pages, from gameLog.HTM to h_gameLog1152_864.HTM.
    for (const char* prefix : {"", "h_"}) {
        for (const char* size : {"", "600_800", "1152_864"}) {
            const std::string name = std::string(prefix) + "gameLog" + size + ".HTM";
            expectContract(name, {"setPlayerStatusRow", "setNewTableRow", "setNewLogDisplayRow"},
                           {"hiddenStoreButton"});
            const bool hebrew = *prefix != '\0';
            // Works both ways: a Hebrew page must have the attribute and an English one must not.
            EXPECT_EQ(readText(demoDir / name).find("dir=\"rtl\"") != std::string::npos, hebrew) << name;
        }
    }
}

TEST(DemoArenaLobby, EveryLevelHasItsPictureAndTheArrowsTheirFourStates) {
    const auto levels = demotest::rowsOf(demoDir.string(), db::LEVELS::TABLE);
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        const std::string id = level.at(db::LEVELS::LEVELID);
        // Searching backwards from position 0 tests for the prefix alone. It makes the substr(4)
        // below valid, which turns LVL_3 into lvlImg_3.jpg.
        ASSERT_EQ(id.rfind("LVL_", 0), 0u) << id;
        const fs::path path = demoDir / "WUBNovaWar" / "LvlImages" / ("lvlImg_" + id.substr(4) + ".jpg");
        std::vector<std::uint8_t> rgb;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(JpegFile::readFile(path.string(), rgb, width, height)) << path;
        EXPECT_EQ(width, ArenaLobbyPictures::levelWidth) << path;
        EXPECT_EQ(height, ArenaLobbyPictures::levelHeight) << path;
    }

    // Greyed arrows have (almost) no colour; the arrow's head, above its bar, lies on the side
    // the arrow points to.
    static constexpr int size = ArenaLobbyPictures::buttonSize;
    const auto load = [](const std::string& name) {
        std::vector<std::uint8_t> rgb;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(
            JpegFile::readFile((demoDir / "WUBNovaWar" / "GamePage" / name).string(), rgb, width, height))
            << name;
        EXPECT_EQ(width, size) << name;
        EXPECT_EQ(height, size) << name;
        // The expectations above do not stop the function, so a picture that was not read or has
        // the wrong size is brought to the full length here, and the pixel loops stay inside it.
        rgb.resize(std::size_t(size) * size * 3);
        return rgb;
    };
    // The mean distance between a pixel's strongest and weakest channel: grey 120,120,120 counts
    // 0, and 200,100,50 counts 150.
    const auto colourfulness = [](const std::vector<std::uint8_t>& rgb) {
        double sum = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            sum += std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) - std::min({rgb[i], rgb[i + 1], rgb[i + 2]});
        }
        return sum / (rgb.size() / 3);
    };
    // The average column of the nearly white pixels in a band above the middle. With a size of 48
    // the band would be rows 12 to 17 and columns 8 to 39. If no pixel is bright enough it returns
    // the exact middle, which fails the check for either direction.
    const auto headCentre = [](const std::vector<std::uint8_t>& rgb) {
        double sum = 0;
        int count = 0;
        for (int y = size / 4; y < size * 3 / 8; ++y) {
            for (int x = size / 6; x < size * 5 / 6; ++x) {
                const std::uint8_t* p = &rgb[(y * size + x) * 3];
                // Even the weakest channel must be above 225, so a bright but coloured pixel does
                // not count.
                if (std::min({p[0], p[1], p[2]}) > 225) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count > 0 ? sum / count : size / 2.0;
    };
    for (const char* direction : {"forward", "back"}) {
        SCOPED_TRACE(direction);
        const auto enabled = load(std::string("enabled_") + direction + "_button.jpg");
        const auto disabled = load(std::string("disabled_") + direction + "_button.jpg");
        EXPECT_GT(colourfulness(enabled), 25);
        EXPECT_LT(colourfulness(disabled), 8);
        // The sign lets one comparison serve both arrows: a back arrow's head 3 pixels left of the
        // middle gives -1 * -3 = 3, which is more than 2.
        const double side = std::string(direction) == "forward" ? 1 : -1;
        EXPECT_GT(side * (headCentre(enabled) - size / 2.0), 2) << headCentre(enabled);
    }
}

TEST(DemoArenaLobby, LobbyPicturesAreTheSameOnEveryRun) {
    testsupport::TempDir first;
    testsupport::TempDir second;
    ArenaLobbyPictures::write(first.path(), DEDU_SANS_FONT);
    ArenaLobbyPictures::write(second.path(), DEDU_SANS_FONT);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first.path())) {
        if (entry.is_regular_file()) {
            ++files;
            // The same relative path in the second folder. If no file is there it reads as empty,
            // which differs from a picture with content.
            const fs::path twin = second.path() / fs::relative(entry.path(), first.path());
            EXPECT_EQ(readText(entry.path()), readText(twin)) << twin;
        }
    }
    // The levels' pictures and four arrows, enabled and disabled for each direction. The count
    // also keeps the loop from passing on an empty folder.
    EXPECT_EQ(files, ArenaLobbyPictures::levelCount + 4);
}

// The lobby shows a picked Dedu by its type's picture: type folder + "pic" + folder name + ".gif".
TEST(DemoArenaLobby, EveryTypeHasThePictureTheLobbyShows) {
    const auto types = demotest::rowsOf(demoDir.string(), db::WUBTYPES::TABLE);
    ASSERT_FALSE(types.empty());
    for (const auto& type : types) {
        const std::string folder = type.at(db::WUBTYPES::DIRNAME);
        const fs::path path = demoDir / folder / ("pic" + folder + ".gif");
        Picture picture;
        // Loads the picture instead of only looking for the file, so one that cannot be read as a
        // picture fails too.
        EXPECT_TRUE(picture.load(path.string())) << path;
    }
}

// Keyed by the text's id and language run together, such as YOUWONENGLISH. If a subject occurs
// twice, the later row wins.
std::map<std::string, std::string> texts() {
    std::map<std::string, std::string> found;
    for (const auto& row : demotest::rowsOf(demoDir.string(), db::TEXTSTRING::TABLE)) {
        found[row.at(db::TEXTSTRING::SUBJECT)] = row.at(db::TEXTSTRING::STRINGTEXT);
    }
    return found;
}

TEST(DemoArenaLobby, EveryLobbyTextIsThereInBothLanguages) {
    const auto table = texts();
    // The lobby's message boxes, then the game log's status and rows.
    for (const char* id :
         {"CHOOSETWICE", "SELECTOWNEDWUB", "STARTGAMETEXT", "WEAPONPOWERTOOLOW", "NODEDUSELECTED",
          "YOUPROGRESSLEVEL", "GOODJOB", "NOLOSTOFPLAYER", "LASTLEVEL", "NOHEALTHLOSTALL", "NOMOREWUBS",
          "TIMEEXPIRED", "YOUGODOWNLEVEL", "YOUDONTLOOSE", "ALLYOURWUBSLOSTTOO", "YOULOST", "YOUWON"}) {
        for (const char* language : {"ENGLISH", "HEBREW"}) {
            SCOPED_TRACE(std::string(id) + language);
            const auto it = table.find(std::string(id) + language);
            // Fatal, because the lines below read through the iterator. It also means that the
            // loop further down finds its texts present and not empty, as at() and back() need.
            ASSERT_NE(it, table.end());
            ASSERT_FALSE(it->second.empty());
            if (std::string(language) == "HEBREW") {
                // In UTF-8 every Hebrew letter starts with the byte D7, so one such byte shows
                // that the text contains Hebrew.
                EXPECT_NE(it->second.find('\xD7'), std::string::npos) << "not Hebrew";
            }
        }
    }
    // A number follows these: "<text> 2. Good job!", "<text> 2".
    for (const char* id : {"YOUPROGRESSLEVEL", "YOUGODOWNLEVEL"}) {
        for (const char* language : {"ENGLISH", "HEBREW"}) {
            const std::string text = table.at(std::string(id) + language);
            // With a full stop at the end the message would read "level. 2".
            EXPECT_EQ(std::string(".!?:#").find(text.back()), std::string::npos)
                << id << language << ": " << text;
        }
    }
    // The space before the number is added here, so the stored text must not end with one.
    EXPECT_EQ(table.at("YOUPROGRESSLEVELENGLISH") + " 2. " + table.at("GOODJOBENGLISH"),
              "You reach level 2. Good job!");
}

} // namespace
