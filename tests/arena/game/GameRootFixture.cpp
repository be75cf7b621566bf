/*
 * Prepares the data folder and the settings file for a game under test, writing the schema and the
 * texts before the root gets its paths and loads the text table from them.
 */
#include "GameRootFixture.h"

#include "support/TempDir.h"

#include <filesystem>

namespace {

// Each section describes one table, with its columns numbered from Col1 in order.
constexpr char schema[] =
    "[DEDU]\nCol1=ID Text\nCol2=FILENAME Text\nCol3=TYPEID Text\nCol4=USERCUSTODY Text\n"
    "Col5=LOCATION Text\n\n"
    "[WUBTYPES]\nCol1=TYPEID Text\nCol2=TYPENAME Text\nCol3=ATTRFNAME Text\n"
    "Col4=DIRNAME Text\n\n"
    "[TEXTSTRING]\nCol1=SUBJECT Text\nCol2=STRINGTEXT Text\n";

// Table files end their lines with CR LF.
constexpr char texts[] = "SUBJECT,STRINGTEXT\r\n"
                         "\"GOGETWUBSENGLISH\",\"Go and collect the Dedu!\"\r\n"
                         "\"GAMEOVERENGLISH\",\"Game over\"\r\n"
                         "\"ESCAPEDENGLISH\",\"Escaped!\"\r\n";

} // namespace

void GameRootFixture::SetUp() {
    ArenaWorldFixture::SetUp();
    std::filesystem::create_directories(dataPath());
    testsupport::writeFile(dataPath() + "/schema.ini", schema);
    testsupport::writeFile(dataPath() + "/TEXTSTRING", texts);
    root.setPaths(dataPath(), dataPath());
    root.loadTextTable();
}

// The settings go into the game's own folder beside the data folder. The section heading is added
// here, so callers pass bare key=value lines, each with its line end.
void GameRootFixture::writeGameSettings(const std::string& lines) const {
    const std::filesystem::path gameFolder = folder.path() / VGGame::gameFolderName;
    std::filesystem::create_directories(gameFolder);
    testsupport::writeFile((gameFolder / VGGame::settingsFileName).string(), "[Main Settings]\n" + lines);
}
