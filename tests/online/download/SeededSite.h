#pragma once
// The stand-in server's state for the download tests: one account with orders waiting to be built
// into packages, written where the server reads it.

#include "tools/siteserver/SiteState.h"

#include <filesystem>
#include <string>
#include <vector>

namespace download_test {

// Writes folder/state.json with the account user (password) and its waiting orders.
inline void seedSiteState(const std::filesystem::path& folder, const std::string& user,
                          const std::string& password, const std::vector<std::string>& orders) {
    siteserver::SiteState state;
    state.accounts.signUp(user, password);
    state.accounts.find(user)->holdings.orders = orders;
    state.save(folder / "state.json");
}

} // namespace download_test
