/*
 * Turns an account's holdings into JSON and back. UserHoldings::writeTo adds its members to the
 * account's object and leaves each element to that element's own toJson, while readFrom visits the
 * same keys and passes the entries to the matching fromJson. The key strings are what ties the two
 * directions together, so a key renamed on one side alone loses the saved value at the next read.
 */
#include "tools/siteserver/UserHoldings.h"

namespace siteserver {

Json PendingPackage::toJson() const {
    Json json;
    json["downloadId"] = downloadId;
    json["file"] = file;
    json["characterId"] = characterId;
    json["typeId"] = typeId;
    return json;
}

PendingPackage PendingPackage::fromJson(const Json& json) {
    // The braces fill the members in the order the struct declares them. All four are strings, so
    // a swapped pair would still compile and would mix up the ids.
    return {json["downloadId"].asString(), json["file"].asString(), json["characterId"].asString(),
            json["typeId"].asString()};
}

Json ArrivingCharacter::toJson() const {
    Json json;
    json["characterId"] = characterId;
    json["typeId"] = typeId;
    return json;
}

ArrivingCharacter ArrivingCharacter::fromJson(const Json& json) {
    return {json["characterId"].asString(), json["typeId"].asString()};
}

Json CollectedCharacter::toJson() const {
    Json json;
    json["typeId"] = typeId;
    json["status"] = status;
    return json;
}

CollectedCharacter CollectedCharacter::fromJson(const Json& json) {
    // The braces set both members, so the struct's own default for status does not apply here; the
    // "owned" given to asString stands in for it.
    return {json["typeId"].asString(), json["status"].asString("owned")};
}

// Takes the first match in list order. The pointer goes into the pending vector, so it must not be
// kept across a change to that list.
const PendingPackage* UserHoldings::findPending(const std::string& downloadId) const {
    for (const PendingPackage& package : pending) {
        if (package.downloadId == downloadId) {
            return &package;
        }
    }
    return nullptr;
}

void UserHoldings::writeTo(Json& json) const {
    Json::Array orderList;
    for (const std::string& order : orders) {
        orderList.emplace_back(order);
    }
    json["orders"] = std::move(orderList);
    // Unlike orders, pending and collection, which are written even when empty, this key is left
    // out. An old "arrivals" in json would therefore stay, so json should not carry one on entry;
    // the same holds for "custody".
    if (!arrivals.empty()) {
        Json::Array arrivalList;
        for (const ArrivingCharacter& arrival : arrivals) {
            arrivalList.push_back(arrival.toJson());
        }
        json["arrivals"] = std::move(arrivalList);
    }
    Json::Array pendingList;
    for (const PendingPackage& package : pending) {
        pendingList.push_back(package.toJson());
    }
    json["pending"] = std::move(pendingList);
    Json::Object characters;
    for (const auto& [id, character] : collection) {
        characters[id] = character.toJson();
    }
    json["collection"] = std::move(characters);
    json["lastDailyDate"] = lastDailyDate;
    json["starterPackGranted"] = starterPackGranted;
    if (!custody.empty()) {
        json["custody"] = custody.toJson();
    }
}

UserHoldings UserHoldings::readFrom(const Json& json) {
    UserHoldings holdings;
    if (json["orders"].isArray()) {
        for (const Json& order : json["orders"].asArray()) {
            holdings.orders.push_back(order.asString());
        }
    }
    // Absent when none wait, and from the files of servers before the arena.
    if (json["arrivals"].isArray()) {
        for (const Json& arrival : json["arrivals"].asArray()) {
            holdings.arrivals.push_back(ArrivingCharacter::fromJson(arrival));
        }
    }
    if (json["pending"].isArray()) {
        for (const Json& package : json["pending"].asArray()) {
            holdings.pending.push_back(PendingPackage::fromJson(package));
        }
    }
    if (json["collection"].isObject()) {
        for (const auto& [id, character] : json["collection"].asObject()) {
            holdings.collection[id] = CollectedCharacter::fromJson(character);
        }
    }
    // Both are absent from the files of servers before the factory pages: no day taken, no pack.
    holdings.lastDailyDate = json["lastDailyDate"].asString();
    holdings.starterPackGranted = json["starterPackGranted"].asBool(false);
    // Absent when no report is pending, and from the files of servers before the exchange.
    if (json["custody"].isObject()) {
        holdings.custody = CustodyReport::fromJson(json["custody"]);
    }
    return holdings;
}

} // namespace siteserver
