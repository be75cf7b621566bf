#pragma once
// The frame of the factory's pages, with what the hub's factory module expects of each: the
// script function injectUserDetails(uid, pwd), the clickable "hiddenStoreButton" and the hidden
// input "storeLink" (the store's path below the site), and a call of mainApp.SetMessage(text)
// when the hub offers that object.

#include <string>
#include <string_view>

namespace siteserver {

// The store's path below the site, in the hidden input "storeLink".
constexpr const char* factoryStoreLink = "QV_Site/store.htm";

struct FactoryPageParts {
    // Plain text.
    std::string title;
    // HTML of the card; a "Visit the store" button may call openStore().
    std::string body;
    bool hebrew {false};
    // Plain text handed to mainApp.SetMessage; none when empty.
    std::string message;
};

std::string factoryPage(const FactoryPageParts& parts);

// The link of a factory page: the hub rewrites it (upper-cased) to the page with the account.
std::string factoryLink(std::string_view page);

} // namespace siteserver
