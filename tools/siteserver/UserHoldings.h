#pragma once
// What an account holds besides its password: orders and won characters waiting to be built into
// packages, packages waiting to be downloaded (in the order the download loop hands them out), the
// collection the server knows of, and what the factory gives once (the starter pack, a character a
// day), each with its place in the state file, and the custody report the exchange has for the hub.

#include "tools/siteserver/CustodyReport.h"
#include "tools/siteserver/Json.h"

#include <map>
#include <string>
#include <vector>

namespace siteserver {

// A built package not yet reported as installed.
struct PendingPackage {
    // The id the download page and "updateDownload.asp" name; the character's own id.
    std::string downloadId;
    // Its file in the user's package folder ([A-Za-z0-9_.-]).
    std::string file;
    std::string characterId;
    std::string typeId;

    Json toJson() const;
    static PendingPackage fromJson(const Json& json);
};

// A character that comes to the user as it is (won in the arena): its package carries its own id.
struct ArrivingCharacter {
    std::string characterId;
    std::string typeId;

    Json toJson() const;
    static ArrivingCharacter fromJson(const Json& json);
};

// A character of the user's collection as the server knows it.
struct CollectedCharacter {
    std::string typeId;
    // "owned" once delivered; the exchange marks offered characters "posted".
    std::string status {"owned"};

    Json toJson() const;
    static CollectedCharacter fromJson(const Json& json);
};

struct UserHoldings {
    // An order names a TYPEID or is "random" (any type of the library).
    static constexpr const char* randomOrder = "random";

    std::vector<std::string> orders;
    // Built into packages with the orders.
    std::vector<ArrivingCharacter> arrivals;
    std::vector<PendingPackage> pending;
    // character id → character
    std::map<std::string, CollectedCharacter> collection;
    // The day ("yyyy-mm-dd") of the last daily character; empty before the first.
    std::string lastDailyDate;
    bool starterPackGranted {false};
    // What the market still has to tell the hub; empty when nothing is pending.
    CustodyReport custody;

    // Orders, arrivals or packages: the download loop has something to hand out.
    bool hasDownloads() const { return !orders.empty() || !arrivals.empty() || !pending.empty(); }

    // The pending package with that download id, or null.
    const PendingPackage* findPending(const std::string& downloadId) const;

    // Adds its members to json (an account's object).
    void writeTo(Json& json) const;
    static UserHoldings readFrom(const Json& json);
};

} // namespace siteserver
