// The end of a lobby's game: the game log page and the level rules that decide the characters
// won and lost and the level the user plays next.

#include "arena/lobby/LobbyAddresses.h"
#include "arena/lobby/WubNovaWar.h"
#include "arena/lobby/WubNovaWarWnd.h"
#include "core/catalogue/Wub.h"
#include "core/events/GameEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "platform/Profile.h"

#include <cstdlib>

// Settles a finished game: opens the game log page, then reports wins and losses and moves the
// level. The installation and the debug switch decide which address the log comes from, and
// navigation is asked for before applyLevelRules reports anything. The rules report wins first;
// after that a won level can raise the user, while only a reported loss can lower them. Results go
// through the page window, so without one nothing is settled.
void WubNovaWar::showGameLog(const GameOverEv& event) {
    GlobalControl* root = m_context.root;
    if (root == nullptr) {
        return;
    }
    const std::string size = lobby_pages::skinSize(profileValue("SkinFullFileName"));
    const std::string prefix = root->isHebrew() ? "h_" : "";
    if (m_pageWindow) {
        if (root->cdInstallation()) {
            m_pageWindow->navigate(lobby_pages::gameLogPage(profileValue("QuorvanaPath"), prefix, size),
                                   true);
        } else if (!m_useHardcodedServerList) {
            m_pageWindow->navigate(
                lobby_pages::serverGameOverPage(profileValue("HomeSiteURL"), size, profileValue("User_id")),
                true);
        } else {
            m_pageWindow->navigate(lobby_pages::gameLogPage(profileValue("HomeSiteURL"), prefix, size), true);
        }
    }
    applyLevelRules(event.reason);
}

void WubNovaWar::applyLevelRules(int reason) {
    GlobalControl* root = m_context.root;
    if (root == nullptr || !m_pageWindow) {
        return;
    }
    WubNovaWarWnd& page = *m_pageWindow;
    // The level and the loss rule are fixed before anything is reported, because reports and level
    // changes below can alter what both would give.
    const int entryLevel = root->currentLevel();
    const bool losses = lossesApply();
    const bool loseAll = root->getProfileInt(platform::Profile::installUS, "LoseAllOnNoHealth", 0) != 0;
    // A plain line of text uses the same call as a character's result, with -1 for both kinds and
    // no type.
    const auto reportText = [&page](const std::string& line) { page.reportGameResult(line, -1, "", -1); };

    // Wins are held back only when health ran out and the setting does not keep them. They are
    // reported from the last capture to the first.
    if (reason != healthExhausted || m_keepWonOnHealthLoss) {
        while (!m_wonRecords.empty()) {
            const GameResultRecord won = m_wonRecords.back();
            m_wonRecords.pop_back();
            page.reportGameResult(won.wubId, won.capturingKind, won.typeId, won.ownerKind);
        }
    }

    bool allLost = false;
    if (reason == levelWon) {
        // lastLevel is 21: from 20 the user still rises to 21, while at 21 only the status text
        // changes.
        if (entryLevel <= lastLevel - 1) {
            page.setPlayerStatus(text("YOUPROGRESSLEVEL") + " " + std::to_string(entryLevel + 1) + ". " +
                                 text("GOODJOB"));
            reportText(text("NOLOSTOFPLAYER"));
            root->setCurrentLevel(root->currentLevel() + 1);
        } else {
            page.setPlayerStatus(text("LASTLEVEL"));
        }
    } else {
        bool reportedLost = false;
        if (reason == healthExhausted && loseAll) {
            if (losses) {
                // With this setting the whole stake is reported, whether or not a character was
                // captured, in place of the single lost records.
                reportedLost = reportStakeLost();
            }
            page.setPlayerStatus(text("NOHEALTHLOSTALL"));
            allLost = true;
        } else {
            if (losses) {
                reportedLost = reportLost(m_lostRecords);
            }
            if (reason == noCharactersLeft) {
                page.setPlayerStatus(text("NOMOREWUBS"));
            } else if (reason == timeRanOut) {
                page.setPlayerStatus(text("TIMEEXPIRED"));
            } else if (reason == healthExhausted) {
                page.setPlayerStatus(text("NOHEALTHLOSTALL"));
            }
        }
        // A game in which nothing was reported lost never lowers the level, even if the user holds
        // fewer characters than it asks for.
        if (reportedLost) {
            goDownWhenUnderThreshold(entryLevel);
        }
    }
    // Tells the user they were spared: there were losses, or health ran out, but the level or the
    // size of the collection protects them.
    if (!losses && (!m_lostRecords.empty() || reason == healthExhausted)) {
        reportText(text("YOUDONTLOOSE"));
    }
    if (allLost) {
        reportText(text("ALLYOURWUBSLOSTTOO"));
    }
    m_lostRecords.clear();
}

// The kinds stored in the records are not passed on; each loss is reported with the fixed pair 2
// and 1. The answer is taken before the list is emptied.
bool WubNovaWar::reportLost(std::vector<GameResultRecord>& records) {
    const bool any = !records.empty();
    for (const GameResultRecord& lost : records) {
        m_pageWindow->reportGameResult(lost.wubId, 2, lost.typeId, 1);
    }
    records.clear();
    return any;
}

bool WubNovaWar::reportStakeLost() {
    const bool any = !m_stakeDedu.empty();
    // Reporting may take characters out of the collection: their ids and types are read first.
    std::vector<std::pair<std::string, std::string>> stake;
    for (const Wub* wub : m_stakeDedu) {
        stake.emplace_back(wub->getId(), wub->getTypeId());
    }
    // Emptied before the first report, so the list holds no pointer to a character that a report
    // takes away.
    m_stakeDedu.clear();
    for (const auto& [id, typeId] : stake) {
        m_pageWindow->reportGameResult(id, 2, typeId, 1);
    }
    return any;
}

int WubNovaWar::levelThreshold(int level) const {
    // A level without a row of its own never sends the user down.
    DbTable levels(db::LEVELS::TABLE, m_context.root->dataPath());
    levels.selectWhere(db::LEVELS::LEVELID, "LVL_" + std::to_string(level));
    if (!levels.fetchNext()) {
        // ownedCount is never negative, so it cannot be below 0. A field without a number also
        // becomes 0 through atoi.
        return 0;
    }
    return std::atoi(levels.getField(db::LEVELS::THRESHOLDNUMBEROFWUBS).c_str());
}

void WubNovaWar::goDownWhenUnderThreshold(int entryLevel) {
    GlobalControl* root = m_context.root;
    // ownedCount already leaves out characters waiting for removal, so fresh losses can tip the
    // balance. With a threshold of 12, holding 11 at level 3 stores level 2; level 1 is the floor.
    if (ownedCount() < levelThreshold(entryLevel) && root->currentLevel() > 1) {
        const int lower = entryLevel - 1;
        root->storeLowerLevel(lower);
        m_pageWindow->reportGameResult(text("YOUGODOWNLEVEL") + " " + std::to_string(lower), -1, "", -1);
    }
}
