/*
 * Carries out swaps on the shared state: the market's offers and replies, and each account's
 * collection, orders and custody report. Every action makes all its checks first, so a refusal
 * leaves the state as it was, and ends a success with markChanged. A posted offer gets a trader's
 * reply at once; a reply to a trader's offer completes the swap, while one to another user's offer
 * waits for settle. Orders and custody.download go together: an order names a type the user is to
 * receive, and the custody lists name the characters that left, were posted or came back.
 */
#include "tools/siteserver/MarketDeals.h"

#include "tools/siteserver/FriendCards.h"
#include "tools/siteserver/SitePath.h"

#include <algorithm>

namespace siteserver {

std::string MarketDeals::typeOf(const SiteUser& user, const std::string& characterId,
                                const std::string& typeId, const std::string& picture) const {
    if (!typeId.empty()) {
        const LibraryType* known = typeNamed(m_context.library, typeId);
        // A type the library lacks is kept as given, so an offer may carry a type that cannot be
        // ordered later.
        return known != nullptr ? known->id() : typeId;
    }
    const auto& collection = user.holdings.collection;
    // An entry without a type counts as no entry, and the picture is tried next.
    if (const auto it = collection.find(characterId); it != collection.end() && !it->second.typeId.empty()) {
        return it->second.typeId;
    }
    const std::string wanted = lowerAscii(picture);
    if (!wanted.empty()) {
        for (const LibraryType& type : m_context.library.types()) {
            // With a directory name "Clover" the candidate is "picclover.gif", which matches
            // "PicClover.GIF" after both are lowered. The first matching type wins.
            if (lowerAscii("pic" + type.dirName() + ".gif") == wanted) {
                return type.id();
            }
        }
    }
    return {};
}

bool MarketDeals::mayOffer(const SiteUser& user, const std::string& characterId) const {
    // An empty id is refused here, so callers need no check of their own. A character that no
    // account holds may be offered, even when the user's own collection lacks it.
    if (characterId.empty() || m_context.state.market.offerOfCharacter(characterId) != nullptr) {
        return false;
    }
    for (const auto& [key, other] : m_context.state.accounts.users()) {
        // The user is told apart by address, so user must be the object in the account store; a
        // copy would find its own characters held by "another" account.
        if (&other != &user && other.holdings.collection.count(characterId) != 0) {
            return false;
        }
    }
    return true;
}

// Queues the library's spelling of the type. It does not touch custody.download; the caller raises
// that once for each order queued.
bool MarketDeals::order(SiteUser& user, const std::string& typeId) const {
    const LibraryType* type = typeNamed(m_context.library, typeId);
    if (type == nullptr) {
        return false;
    }
    user.holdings.orders.push_back(type->id());
    return true;
}

void MarketDeals::traderAnswers(MarketOffer& offer) {
    Market& market = m_context.state.market;
    const auto& types = m_context.library.types();
    // Without types or without a trader the offer simply stays without an answer, and the posting
    // still succeeds.
    if (types.empty()) {
        return;
    }
    const std::string trader = market.nextTrader();
    if (trader.empty()) {
        return;
    }
    // The same offer always draws the same answer from a fresh market; one type after another
    // otherwise, never the offered one while there is another.
    std::size_t pick = static_cast<std::size_t>(market.replyCount()) % types.size();
    // With 3 types and a reply count of 5, pick is 2; if that is the offered type, it moves on to
    // (2 + 1) % 3 = 0. A library of one type has no alternative, so the trader then offers the
    // same type.
    if (lowerAscii(types[pick].id()) == lowerAscii(offer.typeId) && types.size() > 1) {
        pick = (pick + 1) % types.size();
    }
    // The character gets a new id that enters no collection here. This is why settle takes nothing
    // from a trader when such a reply is accepted.
    market.addReply(offer, trader, {m_context.state.newServerId()}, {types[pick].id()});
}

MarketRefusal MarketDeals::post(SiteUser& user, const std::string& characterId, const std::string& typeId) {
    if (!mayOffer(user, characterId)) {
        return MarketRefusal::Unavailable;
    }
    MarketOffer& offer = m_context.state.market.addOffer(user.id, characterId, typeId);
    // Creates the entry when the collection lacks this character. A type already recorded there is
    // kept, even if the offer was posted with another.
    CollectedCharacter& character = user.holdings.collection[characterId];
    if (character.typeId.empty()) {
        character.typeId = typeId;
    }
    character.status = "posted";
    user.holdings.custody.posted.push_back(characterId);
    traderAnswers(offer);
    m_context.state.markChanged();
    return MarketRefusal::None;
}

MarketRefusal MarketDeals::reply(SiteUser& user, long long offerId,
                                 const std::vector<std::string>& characterIds,
                                 const std::vector<std::string>& typeIds) {
    Market& market = m_context.state.market;
    MarketOffer* offer = market.findOffer(offerId);
    if (offer == nullptr) {
        return MarketRefusal::Unknown;
    }
    // User ids are compared without regard to case, here and in settle and withdraw, so "Mia"
    // cannot reply to an offer by "mia".
    if (lowerAscii(offer->ownerId) == lowerAscii(user.id)) {
        return MarketRefusal::NotYours;
    }
    if (characterIds.empty() || characterIds.size() > maxSwapSize) {
        return MarketRefusal::Unavailable;
    }
    // Each id is looked for among those before it: for 7, 9, 7 the third finds one earlier 7 and
    // the proposal is refused. The loop ends before anything changes, so one bad id leaves the
    // others untouched.
    for (std::size_t i = 0; i < characterIds.size(); ++i) {
        if (!mayOffer(user, characterIds[i]) ||
            std::count(characterIds.begin(), characterIds.begin() + i, characterIds[i]) != 0) {
            return MarketRefusal::Unavailable;
        }
    }
    if (market.isTrader(offer->ownerId)) {
        CustodyReport& custody = user.holdings.custody;
        // A trader's offer of a type the library lacks still gives the child a friend.
        if (!order(user, offer->typeId)) {
            user.holdings.orders.push_back(UserHoldings::randomOrder);
        }
        // One friend comes in however many characters are given, matching the single order queued
        // above.
        custody.download += 1;
        for (const std::string& id : characterIds) {
            user.holdings.collection.erase(id);
            custody.deleted.push_back(id);
        }
        // The trader's own character stays with the market; the child gets a fresh one of its type.
        if (SiteUser* trader = m_context.state.accounts.find(offer->ownerId)) {
            trader->holdings.collection.erase(offer->characterId);
        }
        // offer points into the market, so the removal has to follow its last use.
        market.removeOffer(offerId);
    } else {
        std::vector<std::string> types;
        // Builds exactly one type for each character, so the reply's two lists stay parallel. For
        // ids 7 and 9 with one type given, 9 takes its type from the user's collection, or an
        // empty one.
        for (std::size_t i = 0; i < characterIds.size(); ++i) {
            types.push_back(
                typeOf(user, characterIds[i], i < typeIds.size() ? typeIds[i] : std::string(), {}));
        }
        // Nothing leaves the user's collection yet; the characters move only when the owner
        // accepts.
        market.addReply(*offer, user.id, characterIds, std::move(types));
    }
    m_context.state.markChanged();
    return MarketRefusal::None;
}

MarketRefusal MarketDeals::settle(SiteUser& user, long long replyId, bool accept) {
    Market& market = m_context.state.market;
    const auto [offer, reply] = market.findReply(replyId);
    // Only offer is tested, so findReply must yield both pointers or neither.
    if (offer == nullptr) {
        return MarketRefusal::Unknown;
    }
    if (lowerAscii(offer->ownerId) != lowerAscii(user.id)) {
        return MarketRefusal::NotYours;
    }
    if (!accept) {
        // The offer and its other replies stay on the market.
        Market::removeReply(*offer, replyId);
        m_context.state.markChanged();
        return MarketRefusal::None;
    }
    CustodyReport& custody = user.holdings.custody;
    user.holdings.collection.erase(offer->characterId);
    custody.deleted.push_back(offer->characterId);
    for (const std::string& typeId : reply->typeIds) {
        // Only types that were really ordered are counted: two types of which the library knows
        // one raise download by 1.
        if (order(user, typeId)) {
            custody.download += 1;
        }
    }
    // A child on the other side gives the characters of the reply and gets the offered one.
    SiteUser* replier = m_context.state.accounts.find(reply->replierId);
    if (replier != nullptr && replier != &user && !market.isTrader(replier->id)) {
        CustodyReport& theirs = replier->holdings.custody;
        for (const std::string& id : reply->characterIds) {
            replier->holdings.collection.erase(id);
            theirs.deleted.push_back(id);
        }
        if (order(*replier, offer->typeId)) {
            theirs.download += 1;
        }
    }
    // Comes last because offer and reply are both read until here. The other replies belong to the
    // offer and go with it.
    market.removeOffer(offer->id);
    m_context.state.markChanged();
    return MarketRefusal::None;
}

MarketRefusal MarketDeals::withdraw(SiteUser& user, long long offerId) {
    Market& market = m_context.state.market;
    const MarketOffer* offer = market.findOffer(offerId);
    if (offer == nullptr) {
        return MarketRefusal::Unknown;
    }
    if (lowerAscii(offer->ownerId) != lowerAscii(user.id)) {
        return MarketRefusal::NotYours;
    }
    // Copied because the removal ends the offer's life, and the id is still needed below.
    const std::string characterId = offer->characterId;
    market.removeOffer(offerId);
    // find is used rather than [], so a character missing from the collection gets no new entry.
    // It is reported as returned either way.
    if (const auto it = user.holdings.collection.find(characterId); it != user.holdings.collection.end()) {
        it->second.status = "owned";
    }
    user.holdings.custody.returned.push_back(characterId);
    m_context.state.markChanged();
    return MarketRefusal::None;
}

} // namespace siteserver
