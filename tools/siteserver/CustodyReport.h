#pragma once
// What the exchange tells a user's hub after a deal: how many characters to download, which to
// delete, which to take back into the collection and which are now on the market. The market leads
// the hub to it as a custody address until the hub reports back.

#include "tools/siteserver/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace siteserver {

struct CustodyReport {
    int download {0};
    std::vector<std::string> deleted;
    std::vector<std::string> returned;
    std::vector<std::string> posted;

    bool empty() const { return download == 0 && deleted.empty() && returned.empty() && posted.empty(); }

    // "<siteAddress><page>?download=<n>&deduTodelete=<id>+…&deduToreturn=<id>+…&postWub=<id>+…
    // &originalForumPage=<siteAddress><forumPage>": the hub reads the keys in this order and case,
    // each id ended by "+", the forum page to the end. Ids keep their spelling; anything outside
    // [A-Za-z0-9._-] is percent-encoded, so that no id can break the address apart.
    std::string location(std::string_view siteAddress, std::string_view page,
                         std::string_view forumPage) const;

    Json toJson() const;
    static CustodyReport fromJson(const Json& json);
};

} // namespace siteserver
