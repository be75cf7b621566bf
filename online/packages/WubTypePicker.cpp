/*
 * Draws rows at random until one passes the rarity rule, leaving the table on it. Rows are
 * addressed by position, so readRow rewinds and walks the table for every draw, and the count
 * given to rowFor must match the unfiltered table.
 */
#include "online/packages/WubTypePicker.h"

#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

platform::Profile profileAt(const std::string& folder) {
    return folder.empty() ? platform::Profile() : platform::Profile(folder);
}

} // namespace

WubTypePicker::WubTypePicker(std::function<std::int64_t()> now, std::function<int()> draw, int level,
                             std::string profileFolder)
    : m_now(std::move(now)), m_draw(std::move(draw)), m_level(level),
      m_profileFolder(std::move(profileFolder)) {}

// Below 1 always passes, and 1 to 4 need at least that level. Above 4 the clock decides: 5 passes
// in slots 0 to 5, 10 only in slot 0, 11 and more never.
bool WubTypePicker::accepts(int v, int level, int slot) {
    if (v < 1) {
        return true;
    }
    if (v <= 4) {
        return v <= level;
    }
    return 10 - v >= slot;
}

// For n = 40, r = 16384 gives row 21; r = 32767 would give 41 and is capped at 40. An empty table
// gives 0, which callers take as no row.
int WubTypePicker::rowFor(int n, int r) {
    const float share = static_cast<float>(r) / 32767.0f;
    const int k = static_cast<int>(static_cast<float>(n) * share) + 1;
    return std::min(k, n);
}

int WubTypePicker::rarityOf(const std::string& value) {
    errno = 0;
    const long v = std::strtol(value.c_str(), nullptr, 10);
    // Out of range for long: kept on its own side, so a huge value is never accepted and a hugely
    // negative one always is.
    if (errno != 0) {
        return v < 0 ? -1 : 1000;
    }
    return static_cast<int>(std::clamp(v, -1000L, 1000L));
}

bool WubTypePicker::readRow(DbTable& types, int k) {
    types.selectWhere("", "");
    bool read = false;
    for (int i = 0; i < k; ++i) {
        read = types.fetchNext();
    }
    return read;
}

void WubTypePicker::removeFirstRunRows(DbTable& types, int count) {
    // 40 rows give 11 removals.
    const int removals = count * 25 / 100 + 1;
    int n = count;
    for (int j = 0; j < removals; ++j) {
        --n;
        const int k = rowFor(n, m_draw());
        if (k > 0 && readRow(types, k)) {
            const std::string typeId = types.getField(db::SERVERWUBTYPES::TYPEID);
            types.selectWhere(db::SERVERWUBTYPES::TYPEID, typeId);
            types.deleteMatching();
        }
    }
}

void WubTypePicker::pick(DbTable& types) {
    const std::int64_t now = m_now();
    // The second modulo keeps times before 1970 within 0..99: -30 gives 70.
    const int slot = static_cast<int>(((now % 100) + 100) % 100);

    types.selectWhere("", "");
    int n = types.countMatching();

    platform::Profile profile = profileAt(m_profileFolder);
    if (profile.readInt(platform::Profile::installUS, firstRunKey, 0) == 0) {
        // Marked before removing, so a removal that fails part-way is not repeated by the next
        // pick.
        if (!profile.writeInt(platform::Profile::installUS, firstRunKey, 1)) {
            logError(std::string("Local package builder: the profile value ") + firstRunKey +
                     " could not be written");
        }
        removeFirstRunRows(types, n);
        // Counted again rather than reduced by the removals: rows sharing a type id go together.
        types.selectWhere("", "");
        n = types.countMatching();
    }

    bool found = false;
    // After 101 refusals the last row drawn is kept, so rarity alone cannot fail a build.
    for (int drawn = 1; drawn <= maxDraws; ++drawn) {
        const int k = rowFor(n, m_draw());
        found = k > 0 && readRow(types, k);
        if (!found) {
            break;
        }
        if (accepts(rarityOf(types.getField(db::SERVERWUBTYPES::COMPNAYID)), m_level, slot)) {
            break;
        }
    }
    if (!found) {
        throw Exception("No WUB present in wubtypes");
    }
}
