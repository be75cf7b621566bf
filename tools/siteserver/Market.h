#pragma once
// The exchange's market: the offers on it with the swaps proposed for each, the seeded traders
// (market users who answer at once) and the market's letters, with their place in the state file.

#include "tools/siteserver/Json.h"

#include <string>
#include <vector>

namespace siteserver {

// A swap proposed for an offer: the replier's characters, each with its TYPEID (empty when
// unknown).
struct MarketReply {
    long long id {0};
    std::string replierId;
    std::vector<std::string> characterIds;
    std::vector<std::string> typeIds;

    Json toJson() const;
    static MarketReply fromJson(const Json& json);
};

struct MarketOffer {
    long long id {0};
    std::string ownerId;
    // As posted: the hub's "L-…" form of a character built on the user's machine is kept.
    std::string characterId;
    // Empty when unknown.
    std::string typeId;
    std::vector<MarketReply> replies;

    Json toJson() const;
    static MarketOffer fromJson(const Json& json);
};

struct MarketMessage {
    std::string from;
    std::string subject;
    std::string text;
};

class Market {
public:
    // Oldest first.
    const std::vector<MarketOffer>& offers() const { return m_offers; }
    std::vector<std::string> traders;
    // Shown as "msg=1", "msg=2", … in their order.
    std::vector<MarketMessage> messages;

    // A new offer with the next offer id.
    MarketOffer& addOffer(std::string ownerId, std::string characterId, std::string typeId);
    // A new reply on offer with the next reply id.
    MarketReply& addReply(MarketOffer& offer, std::string replierId, std::vector<std::string> characterIds,
                          std::vector<std::string> typeIds);

    MarketOffer* findOffer(long long offerId);
    // The offer whose character is characterId (exactly as posted), or null.
    const MarketOffer* offerOfCharacter(const std::string& characterId) const;
    // The reply with that id and its offer; both null when there is none.
    std::pair<MarketOffer*, MarketReply*> findReply(long long replyId);

    void removeOffer(long long offerId);
    static void removeReply(MarketOffer& offer, long long replyId);

    // Ids compare ignoring case, as accounts do.
    bool isTrader(const std::string& userId) const;
    // The trader whose turn it is to answer, in turn; empty when there are none.
    std::string nextTrader();
    // A number that grows with every reply, for choices that must not repeat one after another.
    long long replyCount() const { return m_nextReplyId - 1; }

    Json toJson() const;
    static Market fromJson(const Json& json);

private:
    std::vector<MarketOffer> m_offers;
    long long m_nextOfferId {1};
    long long m_nextReplyId {1};
    std::size_t m_nextTrader {0};
};

} // namespace siteserver
