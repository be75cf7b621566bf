#pragma once
// The frame of the exchange's pages: their look, the account their links carry, the names of
// their pages in the page's language ("h_" for Hebrew) and the characters they show. The hub
// returns to the market after a custody report with the user id alone: a market page that was
// given the password keeps it for the tab (sessionStorage) and puts it back into the links of a
// later page that lacks it (links marked data-account, and marketAccount() in the pages' scripts).

#include "tools/siteserver/QueryParams.h"
#include "tools/siteserver/TypeLibrary.h"

#include <string>
#include <string_view>

namespace siteserver {

// The account of a market request: the user id and the password as the query gave them (either may
// be empty).
struct MarketAccount {
    std::string userId;
    std::string password;

    static MarketAccount of(const QueryParams& query);
    // "u_id=U[&u_pass=P]", escaped.
    std::string query() const;
};

struct MarketPageParts {
    std::string title;
    std::string body;
    bool hebrew {false};
    MarketAccount account;
    // The page's own script; it may define pageReady(), run once the account is complete.
    std::string script;
};

std::string exchangePage(const MarketPageParts& parts);

// A page of the exchange by name, "h_" + name in Hebrew ("market.asp", "h_market.asp").
std::string marketPageName(bool hebrew, std::string_view name);
// The relative link to page (already named) with its query, ending in the account; the market
// puts the kept password back into it.
std::string accountLink(std::string_view pageAndQuery, const MarketAccount& account, std::string_view label,
                        std::string_view kind = "small");

// Letters, digits and "-_.~" stay; everything else becomes "%XX".
std::string queryEscape(std::string_view text);

// The type's name, or fallback for a type the library lacks.
std::string typeNameOf(const TypeLibrary& library, std::string_view typeId, std::string_view fallback);
// The type's picture ("typePics/pic<DIRNAME>.gif") as an image of class kind, or a drawn bubble
// when the library lacks the type.
std::string typePicture(const TypeLibrary& library, std::string_view typeId, std::string_view kind);
// "pic<DIRNAME>.gif", or empty.
std::string typePictureName(const TypeLibrary& library, std::string_view typeId);

} // namespace siteserver
