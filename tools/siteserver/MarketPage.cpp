/*
 * Provides the frame and the building blocks of the exchange's pages. MarketAccount reads the
 * account from a request, and accountLink writes it into links again, so the account travels from
 * page to page in the query. exchangePage puts accountScript ahead of the page's own script. The
 * two halves depend on each other: accountLink marks links that lack a password, and the script
 * completes those from sessionStorage. The type helpers look up the library and fall back to a
 * given name or a drawn bubble.
 */
#include "tools/siteserver/MarketPage.h"

#include "tools/siteserver/AccountStore.h"
#include "tools/siteserver/FriendCards.h"
#include "tools/siteserver/SitePage.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace {

// The exchange's pages pack more into the hub's page area than the site's: smaller type, small
// pictures, single lines that end in "…" rather than wrap.
constexpr const char* marketStyle =
    "body.fit h1 { font-size: 20px; margin: 0 0 2px 0; }\n"
    "body.fit p { font-size: 13px; margin: 2px 0; }\n"
    "body.fit p.hint { font-size: 12px; color: #6b5a8e; }\n"
    ".label { margin: 4px 0 2px 0; font-size: 13px; font-weight: bold; color: #c8408a; }\n"
    ".offers { display: flex; justify-content: center; gap: 6px; }\n"
    ".offer { width: 98px; text-align: center; font-size: 12px; line-height: 1.2; }\n"
    ".offer b { display: block; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }\n"
    ".offer .owner { display: block; font-size: 11px; color: #6b5a8e; white-space: nowrap; overflow: hidden;"
    " text-overflow: ellipsis; }\n"
    ".pic { display: block; width: 38px; height: 38px; margin: 0 auto; }\n"
    ".tiny { display: inline-block; width: 20px; height: 20px; vertical-align: middle; }\n"
    ".big { display: block; width: 56px; height: 56px; margin: 0 auto; }\n"
    ".bubble.pic, .bubble.big { margin: 0 auto; }\n"
    ".bubble.tiny { margin: 0 2px; }\n"
    ".line { font-size: 12px; line-height: 22px; height: 22px; white-space: nowrap; overflow: hidden;"
    " text-overflow: ellipsis; }\n"
    ".line label { margin: 0 2px; }\n"
    ".line input { margin: 0 2px 0 4px; vertical-align: middle; }\n"
    ".button.small { padding: 1px 9px; font-size: 12px; }\n"
    ".footer { font-size: 12px; text-align: center; margin-top: 4px; white-space: nowrap; overflow: hidden; "
    "}\n"
    ".footer a { color: #6a3dc8; margin: 0 3px; }\n"
    ".pick { display: flex; align-items: center; justify-content: center; gap: 10px; margin: 4px 0; }\n"
    ".pick div { font-size: 13px; text-align: center; }\n"
    ".list { display: flex; justify-content: center; align-items: center; gap: 3px; height: 26px;"
    " font-size: 12px; }\n"
    ".hidden { display: none; }";

// Keeps a given password for the tab and puts a kept one back where the page lacks it, then lets
// the page's own script start.
std::string accountScript(const MarketAccount& account) {
    // The storage key holds the user id in lower case, so "Mia" and "mia" share "marketPass:mia".
    // Appending '&u_pass=' is right because accountLink has already put u_id into every marked
    // link. Access to sessionStorage can throw where the browser denies it; the catch lets the
    // page go on without a kept password. pageReady is looked up only at DOMContentLoaded, so the
    // page's script, which comes later, can still define it, and by then marketPass has its final
    // value.
    return "var marketUser = " + scriptString(account.userId) + ";\n" +
           "var marketPass = " + scriptString(account.password) + ";\n" +
           "function marketAccount() {\n"
           "  var query = 'u_id=' + encodeURIComponent(marketUser);\n"
           "  return marketPass ? query + '&u_pass=' + encodeURIComponent(marketPass) : query;\n"
           "}\n"
           "document.addEventListener('DOMContentLoaded', function () {\n"
           "  var key = 'marketPass:' + marketUser.toLowerCase();\n"
           "  try {\n"
           "    if (marketPass) {\n"
           "      sessionStorage.setItem(key, marketPass);\n"
           "    } else if (marketUser && sessionStorage.getItem(key)) {\n"
           "      marketPass = sessionStorage.getItem(key);\n"
           "      var links = document.querySelectorAll('a[data-account]');\n"
           "      for (var i = 0; i < links.length; ++i) {\n"
           "        links[i].href += '&u_pass=' + encodeURIComponent(marketPass);\n"
           "      }\n"
           "    }\n"
           "  } catch (e) {}\n"
           "  if (typeof pageReady === 'function') {\n"
           "    pageReady();\n"
           "  }\n"
           "});\n";
}

const LibraryType* libraryType(const TypeLibrary& library, std::string_view typeId) {
    // Gives null for an empty id as well as for an unknown one, so the helpers below have a single
    // case to handle.
    return typeId.empty() ? nullptr : typeNamed(library, typeId);
}

} // namespace

MarketAccount MarketAccount::of(const QueryParams& query) {
    MarketAccount account {query.value("u_id"), {}};
    // The order of passwordKeys decides when a query has several of them. The first key present
    // ends the search, even if its value is empty.
    for (const std::string_view key : AccountStore::passwordKeys) {
        if (const auto password = query.get(key)) {
            account.password = *password;
            break;
        }
    }
    return account;
}

std::string MarketAccount::query() const {
    // u_id is written even when empty, so the result can follow a "?" or "&" as it is. User "Mia
    // B" with password "a&b" gives "u_id=Mia%20B&u_pass=a%26b".
    std::string text = "u_id=" + queryEscape(userId);
    // An empty password is left out altogether, so the script can add u_pass later without
    // doubling it.
    if (!password.empty()) {
        text += "&u_pass=" + queryEscape(password);
    }
    return text;
}

std::string exchangePage(const MarketPageParts& parts) {
    // accountScript comes first, so marketUser, marketPass and marketAccount() exist when the
    // page's own script runs.
    return fittedPage(parts.title, parts.body, parts.hebrew, accountScript(parts.account) + parts.script,
                      marketStyle);
}

std::string marketPageName(bool hebrew, std::string_view name) {
    return (hebrew ? "h_" : "") + std::string(name);
}

std::string accountLink(std::string_view pageAndQuery, const MarketAccount& account, std::string_view label,
                        std::string_view kind) {
    std::string href(pageAndQuery);
    // "market.asp" becomes "market.asp?u_id=Mia", and "post.asp?InReplyTo=4" becomes
    // "post.asp?InReplyTo=4&u_id=Mia".
    href += href.find('?') == std::string::npos ? "?" : "&";
    href += account.query();
    // Only a link without the password takes the kept one.
    const std::string marker = account.password.empty() ? " data-account" : "";
    // The address is percent-escaped piece by piece before and HTML-escaped once here as a whole;
    // the browser undoes the second step before the script extends the link. kind goes in
    // unescaped and must be plain class names.
    return "<a class=\"button " + std::string(kind) + "\"" + marker + " href=\"" + htmlEscape(href) + "\">" +
           htmlEscape(label) + "</a>";
}

std::string queryEscape(std::string_view text) {
    return percentEscape(text, "-_.~");
}

std::string typeNameOf(const TypeLibrary& library, std::string_view typeId, std::string_view fallback) {
    const LibraryType* type = libraryType(library, typeId);
    // The name is plain text, and callers escape it for markup. The fallback stands in only for a
    // missing type, not for one whose name field is empty.
    return type != nullptr ? fieldOf(type->row, "TYPENAME") : std::string(fallback);
}

std::string typePictureName(const TypeLibrary& library, std::string_view typeId) {
    const LibraryType* type = libraryType(library, typeId);
    // MarketDeals::typeOf recognises a posted picture by the same pattern, so the two have to
    // change together.
    return type != nullptr ? "pic" + type->dirName() + ".gif" : std::string();
}

std::string typePicture(const TypeLibrary& library, std::string_view typeId, std::string_view kind) {
    const std::string picture = typePictureName(library, typeId);
    if (picture.empty()) {
        // The bubble takes the same kind class as the picture would, so it has the same size and
        // the layout holds.
        return "<span class=\"bubble " + std::string(kind) + "\"></span>";
    }
    // The file name is escaped as part of an address, since a directory name may hold spaces or
    // other special characters.
    return "<img class=\"" + std::string(kind) + "\" src=\"typePics/" + queryEscape(picture) + "\" alt=\"\">";
}

} // namespace siteserver
