/*
 * Converts the server's memory to one JSON object and back, and carries that object to and from
 * disk. load checks the file before fromJson builds a state from it, and save writes what toJson
 * gives. The change flag is not stored, so a loaded state starts as unchanged.
 */
#include "tools/siteserver/SiteState.h"

#include "platform/ReplacingFile.h"
#include "platform/WholeFile.h"

#include <cstdio>
#include <stdexcept>

namespace siteserver {

namespace {

// The format of the file, for a later server that reads an older one.
constexpr int stateVersion = 1;

} // namespace

std::string SiteState::newServerId() {
    char id[16];
    // The remainder keeps the number within eight digits, so the id and its null take 10 of the 16
    // bytes. Counter 1 gives "S00000001".
    std::snprintf(id, sizeof id, "S%08lld", m_nextServerId++ % 100000000);
    // The advanced counter must reach the file, or a restart would hand out this id again.
    markChanged();
    return id;
}

Json SiteState::toJson() const {
    Json json;
    json["version"] = stateVersion;
    json["nextServerId"] = m_nextServerId;
    json["accounts"] = accounts.toJson();
    json["market"] = market.toJson();
    lobby.writeTo(json);
    return json;
}

SiteState SiteState::fromJson(const Json& json) {
    SiteState state;
    state.m_nextServerId = static_cast<long long>(json["nextServerId"].asNumber(1));
    state.accounts = AccountStore::fromJson(json["accounts"]);
    // Absent from the files of servers before the exchange: an empty market.
    if (json["market"].isObject()) {
        state.market = Market::fromJson(json["market"]);
    }
    state.lobby = ArenaLobby::readFrom(json);
    return state;
}

SiteState SiteState::load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return SiteState();
    }
    const auto text = platform::fs::readFile(file.string());
    // A file that exists but cannot be read must not count as missing: the next save would replace
    // its accounts with a fresh state.
    if (!text) {
        throw std::runtime_error("cannot read the state file " + file.string());
    }
    const auto json = Json::parse(*text);
    if (!json || !json->isObject()) {
        throw std::runtime_error("the state file " + file.string() + " is not a server state");
    }
    return fromJson(*json);
}

void SiteState::save(const std::filesystem::path& file) const {
    // A bare file name has no parent to create. If creating one fails, the filesystem_error thrown
    // is a std::runtime_error too.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    if (const std::error_code error = platform::fs::replaceFileContent(
            file.string(), toJson().dump() + "\n", platform::fs::ReplacingFile::Access::OwnerOnly)) {
        throw std::runtime_error("cannot write the state file " + file.string() + ": " + error.message());
    }
}

} // namespace siteserver
