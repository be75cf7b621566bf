/*
 * Takes the market's address apart into values the exchange window can act on. Each list is cut
 * out by its key as raw text and then split into ids, so that both the spelling and the parts are
 * at hand; a missing list key leaves its fields empty. The prefix functions translate between an
 * id given on this machine and the one the market posts.
 */
#include "online/modules/exchange/CustodyReport.h"

#include "core/web/UrlMarkers.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The text after the first key (which includes its "="), up to the next "&".
std::string listAfter(const std::string& url, const std::string& key) {
    const std::size_t start = url.find(key);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t from = start + key.size();
    const std::size_t end = url.find('&', from);
    return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Once spaces have become "+", one separator is left to look for: "12 13+" gives "12" and "13".
// The empty piece in "7++8" is skipped, so no empty id is returned.
std::vector<std::string> idsOf(std::string list) {
    std::replace(list.begin(), list.end(), ' ', '+');
    std::vector<std::string> ids;
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t end = list.find('+', from);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (end > from) {
            ids.push_back(list.substr(from, end - from));
        }
        from = end + 1;
    }
    return ids;
}

} // namespace

CustodyReport CustodyReport::read(const std::string& url) {
    CustodyReport report;
    if (containsAfterFirst(url, "download=")) {
        const std::size_t equals = url.find('=');
        const std::size_t amp = url.find('&');
        // For "p?download=3&x=1" the "=" is at 10 and the "&" at 12, so the length is 1 and the
        // count 3. With no "&" after the "=" the rest of the address is taken, and atoi stops at
        // the first character that is not a digit.
        const std::size_t length =
            amp == std::string::npos || amp < equals ? std::string::npos : amp - equals - 1;
        report.downloadCount = std::atoi(url.substr(equals + 1, length).c_str());
    }
    if (containsAfterFirst(url, "&deduTodelete=")) {
        report.deleteList = listAfter(url, "deduTodelete=");
        report.toDelete = idsOf(report.deleteList);
    }
    if (containsAfterFirst(url, "&deduToreturn=")) {
        report.returnList = listAfter(url, "deduToreturn=");
        report.toReturn = idsOf(report.returnList);
    }
    if (containsAfterFirst(url, "&postWub=")) {
        report.postList = listAfter(url, "postWub=");
        report.posted = idsOf(report.postList);
    }
    // Unlike a list, the forum page runs to the end of the address, any "&" included, so whatever
    // follows this key becomes part of it.
    const std::string forumKey = "originalForumPage=";
    const std::size_t forum = url.find(forumKey);
    if (forum != std::string::npos) {
        report.forumPage = url.substr(forum + forumKey.size());
    }
    return report;
}

std::string CustodyReport::localPrefix(const std::string& userId) {
    // A user id shorter than ten characters is used whole: "ann" gives "L-ann-", and
    // "abcdefghijkl" gives "L-abcdefghij-".
    return "L-" + userId.substr(0, 10) + "-";
}

// For the user "ann", "L-ann-42" gives "42"; "L-bob-42" and the bare "L-ann-" give an empty
// string, which the caller takes as nothing to rename.
std::string CustodyReport::localIdOf(const std::string& postedId, const std::string& userId) {
    const std::string prefix = localPrefix(userId);
    if (postedId.size() <= prefix.size() || postedId.compare(0, prefix.size(), prefix) != 0) {
        return {};
    }
    return postedId.substr(prefix.size());
}
