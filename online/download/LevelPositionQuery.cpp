/*
 * Answers a level question by walking two tables side by side. Each position row of the level
 * yields a type id; a named type is looked up in WUBTYPES, a random one is reached by stepping to
 * a drawn row. Either way the types cursor ends on the wanted row, which appendAnswer copies into
 * the event. Problems leave through fail.
 */
#include "online/download/LevelPositionQuery.h"

#include "core/events/OnlineEvents.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"

#include <cstdio>

namespace {

// The located errors carry the downloader's name and the line numbers its callers know them by.
constexpr char errorSource[] = "Downloader";
constexpr int notEnoughPositionsLine = 504;
constexpr int unknownTypeLine = 518;
constexpr int typeRowUnreadableLine = 536;

constexpr char randomTypeId[] = "RANDOM";

// The two texts are separate because the log and the exception can differ: for a level that runs
// short, only the log has a space before the key.
[[noreturn]] void fail(const std::string& logText, int line, const std::string& thrownText) {
    logError(logText);
    if (traceEnabled()) {
        traceLine(logText);
    }
    throw Exception(locatedError(errorSource, line, thrownText));
}

void appendAnswer(SelectMultipleDEDuAtFactory& event, const DbTable& types) {
    event.answers.push_back(
        {types.getField("TYPEID"), types.getField("DIRNAME"), types.getField("TYPENAME")});
}

} // namespace

int levelRandomRow(const int n, const int r) {
    // Single precision, as the positions have always been drawn: the cap catches r = 32767.
    const int k = static_cast<int>(static_cast<float>(n) * (static_cast<float>(r) / 32766.0f)) + 1;
    // With n = 4, r = 0 gives row 1 and r = 16383 gives row 3; r = 32766 already gives 5 and is
    // cut to 4. With n = 0 the result stays 1, so the caller's first fetch fails and the empty
    // table is reported.
    return (k > n && n >= 1) ? n : k;
}

void answerLevelPositions(SelectMultipleDEDuAtFactory& event, const std::string& dataFolder,
                          const LevelPositionDraw& draw) {
    char levelKey[32];
    std::snprintf(levelKey, sizeof levelKey, "LVL_%d", event.level);
    const std::string key = levelKey;

    DbTable counted("LEVELWUBPOSITIONS", dataFolder);
    DbTable positions("LEVELWUBPOSITIONS", dataFolder);
    DbTable types("WUBTYPES", dataFolder);

    int count = event.count;
    // Without a requested count the level's own rows set it, so a level with no rows gives no
    // answers and no error, while a request for one position would throw.
    if (count < 1) {
        counted.setFilter("LevelID", key);
        count = counted.countMatching();
    }

    positions.selectWhere("LevelID", key);
    for (int i = 0; i < count; ++i) {
        if (!positions.fetchNext()) {
            fail("not enough dedu LEVELWUBPOSITIONS for level " + key, notEnoughPositionsLine,
                 "not enough dedu LEVELWUBPOSITIONS for level" + key);
        }
        const std::string typeId = positions.getField("WUBTypeID");
        if (typeId != randomTypeId) {
            types.selectWhere("TYPEID", typeId);
            if (!types.fetchNext()) {
                fail("WUBType id not in WUBTYPES " + typeId, unknownTypeLine,
                     "WUBType id not in WUBTYPES " + typeId);
            }
        } else {
            const int r = draw();
            // The empty filter makes the count cover the whole table, and the empty selection
            // below restarts the cursor before its first row, so k fetches stop on row k.
            types.setFilter("", "");
            const int k = levelRandomRow(types.countMatching(), r);
            types.selectWhere("", "");
            for (int row = 1; row <= k; ++row) {
                if (!types.fetchNext()) {
                    fail("problem with count of WUBTypesTable", typeRowUnreadableLine,
                         "problem with count of WUBTypesTable");
                }
            }
        }
        appendAnswer(event, types);
    }
}
