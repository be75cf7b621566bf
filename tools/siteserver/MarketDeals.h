#pragma once
// What the exchange's actions do to the state: offers posted and taken back, swaps proposed and
// settled, each leaving the custody report that tells the hub what changed in its collection.
// The seeded traders answer at once, so that the demo always has a deal to make.

#include "tools/siteserver/Market.h"
#include "tools/siteserver/SiteContext.h"

#include <string>
#include <vector>

namespace siteserver {

enum class MarketRefusal {
    None,
    // No such offer or reply on the market.
    Unknown,
    // The offer or reply is someone else's business.
    NotYours,
    // A character already on the market, someone else's, or no character at all.
    Unavailable,
};

class MarketDeals {
public:
    // Most characters one swap may hold.
    static constexpr std::size_t maxSwapSize = 12;

    explicit MarketDeals(SiteContext& context) : m_context(context) {}

    // The TYPEID of a character the user offers: typeId when given (the library's spelling when it
    // knows it), else the user's collection entry, else the type whose picture is "pic<DIRNAME>.gif"
    // (any case), else empty.
    std::string typeOf(const SiteUser& user, const std::string& characterId, const std::string& typeId,
                       const std::string& picture) const;

    // Puts the character on the market, marked posted in the user's collection and reported as
    // posted; the next trader proposes a swap for it at once.
    MarketRefusal post(SiteUser& user, const std::string& characterId, const std::string& typeId);
    // A trader's offer is swapped at once: the user gets its character (an order) and gives the
    // characters named. Anyone else's offer gets the proposal as a reply.
    MarketRefusal reply(SiteUser& user, long long offerId, const std::vector<std::string>& characterIds,
                        const std::vector<std::string>& typeIds);
    // A reply to one of the user's offers: accepted, the offer's character goes and the reply's
    // come (orders); declined, the reply is dropped.
    MarketRefusal settle(SiteUser& user, long long replyId, bool accept);
    // The user's own offer leaves the market and its character comes back to the collection.
    MarketRefusal withdraw(SiteUser& user, long long offerId);

private:
    // Not on the market and owned by no other account.
    bool mayOffer(const SiteUser& user, const std::string& characterId) const;
    // An order for typeId when the library has it; true when one was queued.
    bool order(SiteUser& user, const std::string& typeId) const;
    void traderAnswers(MarketOffer& offer);

    SiteContext& m_context;
};

} // namespace siteserver
