#pragma once
// The site's accounts: ids and passwords from sign-up, the check that state-changing pages make
// before they act, and their place in the state file.

#include "tools/siteserver/Json.h"
#include "tools/siteserver/QueryParams.h"
#include "tools/siteserver/UserHoldings.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace siteserver {

// One account and what the server keeps for it.
struct SiteUser {
    std::string id;
    std::string password;
    UserHoldings holdings;

    Json toJson() const;
    static SiteUser fromJson(const Json& json);
};

class AccountStore {
public:
    // The query keys a password may arrive under; any of them authenticates, and the request log
    // masks them all.
    static constexpr std::array<std::string_view, 4> passwordKeys {"password", "pwd", "ssma", "u_pass"};
    // Longest id or password sign-up takes.
    static constexpr std::size_t maxNameLength = 64;

    // [A-Za-z0-9._-], 1 to maxNameLength characters: raw and URL-encoded forms then agree.
    static bool isValidName(std::string_view text);

    enum class SignUp { Created, Taken, Invalid };
    SignUp signUp(const std::string& id, const std::string& password);

    // Ids compare ignoring case (the factory upper-cases what it sends); passwords exactly.
    const SiteUser* find(std::string_view id) const;
    SiteUser* find(std::string_view id);

    // The account named by "u_id" when a value of any password key matches its password.
    SiteUser* authenticate(const QueryParams& query);

    // Every account, by lower-case id.
    const std::map<std::string, SiteUser>& users() const { return m_users; }

    Json toJson() const;
    static AccountStore fromJson(const Json& json);

private:
    // lower-case id → account
    std::map<std::string, SiteUser> m_users;
};

} // namespace siteserver
