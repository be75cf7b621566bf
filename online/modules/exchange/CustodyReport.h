#pragma once
// The market's custody report: the address the market leads the exchange page to after a deal,
// telling the program which characters to download, delete, take back and mark as posted.

#include <optional>
#include <string>
#include <vector>

struct CustodyReport {
    static constexpr char marker[] = "downloadCustody";

    // "download=": the number between the URL's first "=" and its first "&"; absent: no key.
    std::optional<int> downloadCount;
    // The lists as the URL spells them (for the traces) and their ids.
    std::string deleteList;
    std::string returnList;
    std::string postList;
    std::vector<std::string> toDelete;
    std::vector<std::string> toReturn;
    std::vector<std::string> posted;
    // The market page to go back to; absent when the URL has no "originalForumPage=".
    std::optional<std::string> forumPage;

    // Reads a prepared URL that holds the marker. A list ends at the next "&" (ids never hold
    // one), so a missing key never pulls the rest of the address into a list; within a list a
    // space counts as "+", and each id ends with "+" (a last id without one still counts).
    static CustodyReport read(const std::string& url);

    // "L-" + the first 10 characters of the user id + "-": the prefix the market puts before the
    // ids of characters built on this machine.
    static std::string localPrefix(const std::string& userId);
    // The id a posted id had here: what follows the prefix; empty when the posted id does not
    // begin with exactly that prefix or holds nothing after it.
    static std::string localIdOf(const std::string& postedId, const std::string& userId);
};
