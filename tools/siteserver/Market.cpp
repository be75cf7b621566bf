/*
 * Keeps the market's offers in memory, with their replies nested inside them, and converts the
 * whole to and from one JSON value. Offers and replies have separate id counters that only count
 * up while the market runs and are saved with it. The lookups hand out pointers into the vectors,
 * so a pointer or reference must not be used after a later add or removal on the same vector.
 * Loading tolerates absent fields by taking defaults.
 */
#include "tools/siteserver/Market.h"

#include "tools/siteserver/SitePath.h"

#include <algorithm>

namespace siteserver {

// The two lists are parallel: the type at an index belongs to the character at that index.
// fromJson reads the same keys, so change both together.
Json MarketReply::toJson() const {
    Json json;
    json["id"] = id;
    json["replier"] = replierId;
    json["characters"] = stringList(characterIds);
    json["types"] = stringList(typeIds);
    return json;
}

MarketReply MarketReply::fromJson(const Json& json) {
    // The const lookup gives null for a missing key, so an absent id becomes 0 and absent lists
    // become empty.
    MarketReply reply {static_cast<long long>(json["id"].asNumber(0)), json["replier"].asString(),
                       stringsOf(json["characters"]), stringsOf(json["types"])};
    // One type per character, whatever the file held.
    reply.typeIds.resize(reply.characterIds.size());
    return reply;
}

Json MarketOffer::toJson() const {
    Json json;
    json["id"] = id;
    json["owner"] = ownerId;
    json["character"] = characterId;
    json["type"] = typeId;
    Json::Array list;
    for (const MarketReply& reply : replies) {
        list.push_back(reply.toJson());
    }
    json["replies"] = std::move(list);
    return json;
}

MarketOffer MarketOffer::fromJson(const Json& json) {
    MarketOffer offer {static_cast<long long>(json["id"].asNumber(0)),
                       json["owner"].asString(),
                       json["character"].asString(),
                       json["type"].asString(),
                       {}};
    if (json["replies"].isArray()) {
        for (const Json& reply : json["replies"].asArray()) {
            offer.replies.push_back(MarketReply::fromJson(reply));
        }
    }
    return offer;
}

// The returned reference lasts until the next offer is added or one is removed, as either may move
// the elements.
MarketOffer& Market::addOffer(std::string ownerId, std::string characterId, std::string typeId) {
    m_offers.push_back({m_nextOfferId++, std::move(ownerId), std::move(characterId), std::move(typeId), {}});
    return m_offers.back();
}

MarketReply& Market::addReply(MarketOffer& offer, std::string replierId,
                              std::vector<std::string> characterIds, std::vector<std::string> typeIds) {
    // Keeps the lists parallel: three characters with one type get two empty types, and surplus
    // types are cut off.
    typeIds.resize(characterIds.size());
    offer.replies.push_back(
        {m_nextReplyId++, std::move(replierId), std::move(characterIds), std::move(typeIds)});
    return offer.replies.back();
}

MarketOffer* Market::findOffer(long long offerId) {
    const auto it = std::find_if(m_offers.begin(), m_offers.end(),
                                 [offerId](const MarketOffer& offer) { return offer.id == offerId; });
    return it == m_offers.end() ? nullptr : &*it;
}

const MarketOffer* Market::offerOfCharacter(const std::string& characterId) const {
    const auto it = std::find_if(m_offers.begin(), m_offers.end(), [&characterId](const MarketOffer& offer) {
        return offer.characterId == characterId;
    });
    return it == m_offers.end() ? nullptr : &*it;
}

// Reply ids are counted across the whole market, not per offer, so the id alone identifies a
// reply. The offer comes along because removeReply needs it.
std::pair<MarketOffer*, MarketReply*> Market::findReply(long long replyId) {
    for (MarketOffer& offer : m_offers) {
        for (MarketReply& reply : offer.replies) {
            if (reply.id == replyId) {
                return {&offer, &reply};
            }
        }
    }
    return {nullptr, nullptr};
}

// The offer's replies go with it; an unknown id changes nothing.
void Market::removeOffer(long long offerId) {
    std::erase_if(m_offers, [offerId](const MarketOffer& offer) { return offer.id == offerId; });
}

// Later replies move down, so a reply pointer from findReply must not be used afterwards.
void Market::removeReply(MarketOffer& offer, long long replyId) {
    std::erase_if(offer.replies, [replyId](const MarketReply& reply) { return reply.id == replyId; });
}

bool Market::isTrader(const std::string& userId) const {
    const std::string wanted = lowerAscii(userId);
    return std::any_of(traders.begin(), traders.end(),
                       [&wanted](const std::string& trader) { return lowerAscii(trader) == wanted; });
}

std::string Market::nextTrader() {
    if (traders.empty()) {
        return {};
    }
    // The saved turn can exceed the list when there are fewer traders than before, hence the
    // modulo on reading too: a turn of 5 with three traders picks index 2, and the next turn is 0.
    const std::string trader = traders[m_nextTrader % traders.size()];
    m_nextTrader = (m_nextTrader + 1) % traders.size();
    return trader;
}

Json Market::toJson() const {
    Json json;
    json["traders"] = stringList(traders);
    Json::Array offers;
    for (const MarketOffer& offer : m_offers) {
        offers.push_back(offer.toJson());
    }
    json["offers"] = std::move(offers);
    Json::Array letters;
    for (const MarketMessage& message : messages) {
        Json letter;
        letter["from"] = message.from;
        letter["subject"] = message.subject;
        letter["text"] = message.text;
        letters.push_back(std::move(letter));
    }
    json["messages"] = std::move(letters);
    json["nextOfferId"] = m_nextOfferId;
    json["nextReplyId"] = m_nextReplyId;
    // Json has no constructor for size_t, and without the cast the choice among the numeric ones
    // would be ambiguous.
    json["nextTrader"] = static_cast<long long>(m_nextTrader);
    return json;
}

Market Market::fromJson(const Json& json) {
    Market market;
    market.traders = stringsOf(json["traders"]);
    long long highestOffer = 0;
    long long highestReply = 0;
    if (json["offers"].isArray()) {
        for (const Json& item : json["offers"].asArray()) {
            MarketOffer offer = MarketOffer::fromJson(item);
            highestOffer = std::max(highestOffer, offer.id);
            // Replies are searched over all offers because they share one counter.
            for (const MarketReply& reply : offer.replies) {
                highestReply = std::max(highestReply, reply.id);
            }
            market.m_offers.push_back(std::move(offer));
        }
    }
    if (json["messages"].isArray()) {
        for (const Json& letter : json["messages"].asArray()) {
            market.messages.push_back(
                {letter["from"].asString(), letter["subject"].asString(), letter["text"].asString()});
        }
    }
    // A seed names its offers' ids and may leave the counters out: they never give an id twice.
    market.m_nextOfferId =
        std::max(static_cast<long long>(json["nextOfferId"].asNumber(1)), highestOffer + 1);
    market.m_nextReplyId =
        std::max(static_cast<long long>(json["nextReplyId"].asNumber(1)), highestReply + 1);
    // Needs no check against the number of traders, since nextTrader reduces it when used.
    market.m_nextTrader = static_cast<std::size_t>(json["nextTrader"].asNumber(0));
    return market;
}

} // namespace siteserver
