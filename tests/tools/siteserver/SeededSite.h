#pragma once
// The siteserver program with accounts already in its state and a clock file that says which day it
// is, for the pages that change what an account holds: they are reached over HTTP and their effect
// is read back from the state file the server writes after each change.

#include "SiteServerFixture.h"

#include "tools/siteserver/SiteState.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace testsupport {

struct SeededAccount {
    std::string id;
    std::string password;
};

struct SeededSite {
    // The clock starts on 2027-03-14.
    // prepare may add to the state (a market, say) before the server reads it.
    SeededSite(std::initializer_list<SeededAccount> accounts,
               const std::function<void(siteserver::SiteState&)>& prepare = {})
        : server(seeded(work, accounts, prepare), std::nullopt,
                 {"--clock", (work.path() / "today.txt").string()}) {}

    static const std::filesystem::path& seeded(const TempDir& work,
                                               std::initializer_list<SeededAccount> accounts,
                                               const std::function<void(siteserver::SiteState&)>& prepare) {
        siteserver::SiteState state;
        for (const SeededAccount& account : accounts) {
            state.accounts.signUp(account.id, account.password);
        }
        if (prepare) {
            prepare(state);
        }
        state.save(work.path() / "state.json");
        writeFile(work.path() / "today.txt", "2027-03-14\n");
        return work.path();
    }

    void setToday(const std::string& date) { writeFile(work.path() / "today.txt", date + "\n"); }

    // Everything the server holds now.
    siteserver::SiteState state() const { return siteserver::SiteState::load(server.stateFile()); }

    // "http://127.0.0.1:<port>": how the server names itself in the addresses it gives.
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server.port()); }

    // What the server holds for the account now.
    siteserver::UserHoldings holdings(const std::string& id) const {
        const siteserver::SiteState state = siteserver::SiteState::load(server.stateFile());
        const siteserver::SiteUser* user = state.accounts.find(id);
        EXPECT_NE(user, nullptr) << id;
        return user != nullptr ? user->holdings : siteserver::UserHoldings {};
    }

    // The Location of a 302 answer; empty when the answer was no redirect.
    std::string redirect(const std::string& target) {
        const auto answer = server.get(target);
        if (!answer || answer->status != 302) {
            return {};
        }
        return answer->get_header_value("Location");
    }

    // The body of a 200 answer; empty (with a failure) otherwise.
    std::string page(const std::string& target) {
        const auto answer = server.get(target);
        if (!answer || answer->status != 200) {
            ADD_FAILURE() << target << " answered " << (answer ? answer->status : -1);
            return {};
        }
        return answer->body;
    }

    TempDir work;
    SiteServerProcess server;
};

// The values of attribute (href, src) in html, "&amp;" undone.
inline std::vector<std::string> attributeValues(const std::string& html, const std::string& attribute) {
    std::vector<std::string> values;
    const std::regex pattern(attribute + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pattern); it != std::sregex_iterator();
         ++it) {
        values.push_back(std::regex_replace((*it)[1].str(), std::regex("&amp;"), "&"));
    }
    return values;
}

} // namespace testsupport
