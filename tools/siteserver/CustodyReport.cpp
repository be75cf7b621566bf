/*
 * Turns the outcome of a deal into the address the hub follows, and keeps the same four values as
 * JSON between requests. toJson and fromJson mirror each other's member names, while location
 * builds a query whose key order is fixed by its reader.
 */
#include "tools/siteserver/CustodyReport.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace {

std::string idList(const std::vector<std::string>& ids) {
    std::string list;
    for (const std::string& id : ids) {
        // The "+" is added after escaping, so a bare plus only ever ends an id: "a+b" and "c"
        // become "a%2Bb+c+".
        list += percentEscape(id, "._-") + "+";
    }
    return list;
}

Json jsonList(const std::vector<std::string>& ids) {
    Json::Array list;
    for (const std::string& id : ids) {
        list.emplace_back(id);
    }
    return Json(std::move(list));
}

// Anything but an array, such as a missing member, gives an empty list.
std::vector<std::string> listOf(const Json& json) {
    std::vector<std::string> ids;
    if (json.isArray()) {
        for (const Json& id : json.asArray()) {
            ids.push_back(id.asString());
        }
    }
    return ids;
}

} // namespace

std::string CustodyReport::location(std::string_view siteAddress, std::string_view page,
                                    std::string_view forumPage) const {
    std::string url(siteAddress);
    url += page;
    url += "?download=" + std::to_string(download);
    // An empty list still writes its key with nothing after it, so the sequence of keys stays the
    // same.
    url += "&deduTodelete=" + idList(deleted);
    url += "&deduToreturn=" + idList(returned);
    url += "&postWub=" + idList(posted);
    url += "&originalForumPage=";
    url += siteAddress;
    url += forumPage;
    return url;
}

Json CustodyReport::toJson() const {
    Json json;
    json["download"] = download;
    json["deleted"] = jsonList(deleted);
    json["returned"] = jsonList(returned);
    json["posted"] = jsonList(posted);
    return json;
}

CustodyReport CustodyReport::fromJson(const Json& json) {
    CustodyReport report;
    report.download = static_cast<int>(json["download"].asNumber(0));
    report.deleted = listOf(json["deleted"]);
    report.returned = listOf(json["returned"]);
    report.posted = listOf(json["posted"]);
    return report;
}

} // namespace siteserver
