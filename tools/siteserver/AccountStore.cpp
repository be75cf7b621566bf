/*
 * Keeps the accounts in a map keyed by the lower-cased id, while the account itself retains the id
 * as typed at sign-up. signUp, both find overloads and fromJson lower ids the same way, so "Anna"
 * and "ANNA" reach one account. authenticate builds on find and then compares passwords. The
 * pointers that these lookups return lead into the map, so they must not outlive the store.
 */
#include "tools/siteserver/AccountStore.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

Json SiteUser::toJson() const {
    Json json;
    json["id"] = id;
    json["password"] = password;
    holdings.writeTo(json);
    return json;
}

SiteUser SiteUser::fromJson(const Json& json) {
    SiteUser user;
    user.id = json["id"].asString();
    user.password = json["password"].asString();
    user.holdings = UserHoldings::readFrom(json);
    return user;
}

bool AccountStore::isValidName(std::string_view text) {
    if (text.empty() || text.size() > maxNameLength) {
        return false;
    }
    for (const char c : text) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

AccountStore::SignUp AccountStore::signUp(const std::string& id, const std::string& password) {
    if (!isValidName(id) || !isValidName(password)) {
        return SignUp::Invalid;
    }
    // emplace leaves an existing entry untouched, so a taken id keeps its password and holdings.
    const auto [it, fresh] = m_users.emplace(lowerAscii(id), SiteUser {id, password, {}});
    return fresh ? SignUp::Created : SignUp::Taken;
}

const SiteUser* AccountStore::find(std::string_view id) const {
    const auto it = m_users.find(lowerAscii(id));
    return it == m_users.end() ? nullptr : &it->second;
}

SiteUser* AccountStore::find(std::string_view id) {
    const auto it = m_users.find(lowerAscii(id));
    return it == m_users.end() ? nullptr : &it->second;
}

SiteUser* AccountStore::authenticate(const QueryParams& query) {
    SiteUser* user = find(query.value("u_id"));
    if (!user) {
        return nullptr;
    }
    for (const std::string_view key : passwordKeys) {
        if (query.get(key) == user->password) {
            return user;
        }
    }
    return nullptr;
}

// The map keys are not written, because fromJson derives them from the ids again.
Json AccountStore::toJson() const {
    Json::Array users;
    for (const auto& [key, user] : m_users) {
        users.push_back(user.toJson());
    }
    return Json(std::move(users));
}

AccountStore AccountStore::fromJson(const Json& json) {
    AccountStore store;
    for (const Json& item : json.asArray()) {
        SiteUser user = SiteUser::fromJson(item);
        if (!user.id.empty()) {
            // When two ids differ only in case, the first one in the array wins. Records without
            // an id were dropped above.
            store.m_users.emplace(lowerAscii(user.id), std::move(user));
        }
    }
    return store;
}

} // namespace siteserver
