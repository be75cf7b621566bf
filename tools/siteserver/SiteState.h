#pragma once
// Everything the server remembers between requests, kept in memory and written as one JSON file
// after each change and at exit: accounts, the exchange's market, the arena's lobby and the
// server-id counter.

#include "tools/siteserver/AccountStore.h"
#include "tools/siteserver/ArenaLobby.h"
#include "tools/siteserver/Json.h"
#include "tools/siteserver/Market.h"

#include <filesystem>
#include <string>

namespace siteserver {

class SiteState {
public:
    AccountStore accounts;
    Market market;
    ArenaLobby lobby;

    // A new server id: "S" + 8 digits, never given twice.
    std::string newServerId();

    // Handlers call this after changing anything, so that the server writes the file.
    void markChanged() { m_changed = true; }
    // True once after a change.
    bool takeChanged() { return std::exchange(m_changed, false); }

    Json toJson() const;
    static SiteState fromJson(const Json& json);

    // A missing file gives a fresh state; a file that is not a state throws std::runtime_error (a
    // damaged file is never silently replaced by an empty one).
    static SiteState load(const std::filesystem::path& file);
    // Writes beside the file and renames over it: a reader or a crash sees the old or the new
    // state, never half; readable by the owner only (it holds passwords). Throws std::runtime_error
    // on failure.
    void save(const std::filesystem::path& file) const;

private:
    long long m_nextServerId {1};
    bool m_changed {false};
};

} // namespace siteserver
