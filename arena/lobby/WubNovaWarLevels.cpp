// Browsing the levels reached on the lobby page: the level's picture, number and name, and the
// buttons that go up and down.

#include "arena/level/LevelValues.h"
#include "arena/lobby/LobbyRows.h"
#include "arena/lobby/WubNovaWar.h"
#include "arena/lobby/WubNovaWarWnd.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <algorithm>

// Moves the user between levels and shows the result on the lobby page. changeLevel asks the root
// for the step, reads the level back, sends its picture, number and name by script and sets both
// buttons from the returned status. Picture paths start at the data folder, with backslashes
// turned into "/", and names come from the level table. levelName uses the root unchecked, so it
// may be called only when there is one, as changeLevel makes sure.
std::string WubNovaWar::dataPathForPages() const {
    std::string data = m_context.root != nullptr ? m_context.root->dataPath() : std::string(".");
    std::replace(data.begin(), data.end(), '\\', '/');
    return data;
}

std::string WubNovaWar::levelName(int level) const {
    DbTable levels(db::LEVELS::TABLE, m_context.root->dataPath());
    // Rows are keyed by text: level 7 is looked up as "LVL_7". Without a row the name is empty,
    // and changeLevel then leaves the number and name on the page alone.
    levels.selectWhere(db::LEVELS::LEVELID, "LVL_" + std::to_string(level));
    if (!levels.fetchNext()) {
        return {};
    }
    return LevelValues::commasFromHashes(levels.getField(db::LEVELS::LEVELNAME));
}

void WubNovaWar::changeLevel(int direction) {
    GlobalControl* root = m_context.root;
    if (root == nullptr || !m_pageWindow) {
        return;
    }
    int status = 0;
    if (direction == levelUp) {
        status = root->nextLevel();
    } else if (direction == levelDown) {
        status = root->previousLevel();
    } else if (direction == levelRefresh) {
        status = root->levelStatus();
    }
    // Read after the step, so the picture, number and name belong to the level the user is on now.
    const int level = root->currentLevel();
    const std::string number = std::to_string(level);
    m_pageWindow->runPageScript(lobby_pages::statement(
        "setLevelStartImage", {lobby_pages::toPagePath(dataPathForPages() + "/WubnovaWar/LvlImages/" +
                                                       "lvlImg_" + number + ".jpg")}));
    const std::string name = levelName(level);
    if (!name.empty()) {
        m_pageWindow->runPageScript(lobby_pages::statement("setLevelNumberDisplayRow", {number}));
        // Built by hand because statement takes no option for dropping apostrophes.
        m_pageWindow->runPageScript("setLevelLogDisplayRow(" + jsQuote(name, Apostrophes::remove) + ")");
    }
    // 1 disables the up button, 2 the down button, 3 both and 0 neither. Another value leaves both
    // as they are.
    switch (status) {
    case 0:
        updateLevelButtons("lvlUp", false);
        updateLevelButtons("lvlDown", false);
        break;
    case 1:
        updateLevelButtons("lvlUp", true);
        updateLevelButtons("lvlDown", false);
        break;
    case 2:
        updateLevelButtons("lvlUp", false);
        updateLevelButtons("lvlDown", true);
        break;
    case 3:
        updateLevelButtons("lvlUp", true);
        updateLevelButtons("lvlDown", true);
        break;
    default:
        break;
    }
}

void WubNovaWar::updateLevelButtons(const std::string& buttonId, bool disable) {
    if (!m_pageWindow) {
        return;
    }
    // The script runs for whatever id is given, but only the two level buttons have pictures:
    // "lvlUp" with disable set gets "disabled_forward_button.jpg".
    m_pageWindow->runPageScript(lobby_pages::statement(disable ? "disableBtn" : "enableBtn", {buttonId}));
    const std::string state = disable ? "disabled" : "enabled";
    std::string picture;
    if (buttonId == "lvlUp") {
        picture = state + "_forward_button.jpg";
    } else if (buttonId == "lvlDown") {
        picture = state + "_back_button.jpg";
    } else {
        return;
    }
    m_pageWindow->runPageScript(lobby_pages::statement(
        "swapBtnImg", {lobby_pages::toPagePath(dataPathForPages() + "/WUBNovaWar/GamePage/" + picture)}));
}
