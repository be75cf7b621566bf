/*
 * Turns the exchange's action requests into state changes and answers. Each handler passes act() a
 * lambda that reads its own query parameters and calls one MarketDeals action. act() first
 * authenticates the account from the query, then runs the lambda and looks at the MarketRefusal it
 * returns. A refusal becomes a friendly page with a link back to the market; None becomes a
 * redirect to the market page. The handlers change nothing themselves, so the rules of a swap
 * belong in MarketDeals.
 */
#include "tools/siteserver/MarketActions.h"

#include "tools/siteserver/MarketDeals.h"
#include "tools/siteserver/MarketPage.h"
#include "tools/siteserver/SitePage.h"

#include <cstdlib>

namespace siteserver {

namespace {

// The result is already escaped and goes straight into markup. Text for friendlyPage or
// accountLink takes inLanguage instead, since both escape what they are given.
std::string say(bool hebrew, std::string_view english, std::string_view hebrewText) {
    return htmlEscape(inLanguage(hebrew, english, hebrewText));
}

// A positive number, or 0.
long long idIn(const QueryParams& query, std::string_view key) {
    const std::string text = query.value(key);
    char* end = nullptr;
    const long long id = std::strtoll(text.c_str(), &end, 10);
    // The whole text has to be a number: "12" gives 12, while "12x", "-3" and a missing value give
    // 0. A number too large for long long is clamped by strtoll and passed on as an id.
    return !text.empty() && *end == '\0' && id > 0 ? id : 0;
}

// "a+b+" as decoded ("a b "): each item is followed by its separator; a last one without it still
// counts.
std::vector<std::string> listIn(const QueryParams& query, std::string_view key) {
    std::vector<std::string> items;
    const std::string text = query.value(key);
    std::size_t start = 0;
    // "7 9 " gives "7" and "9" and leaves start at the end, so nothing is added below; "7 9"
    // leaves "9" for the tail. Two separators in a row give an empty item, which keeps later items
    // at their position. That matters because reply() pairs ids and types by index.
    for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', start)) {
        items.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    if (start < text.size()) {
        items.push_back(text.substr(start));
    }
    return items;
}

// title and text are plain and get escaped here; extraLink is inserted as it stands, so it must be
// finished markup.
SiteResponse friendlyPage(bool hebrew, const MarketAccount& account, std::string_view title,
                          std::string_view text, std::string_view extraLink = {}) {
    const std::string body = "<h1>" + htmlEscape(title) + "</h1>\n<p>" + htmlEscape(text) +
                             "</p>\n<div class=\"choices\">" + std::string(extraLink) +
                             accountLink(marketPageName(hebrew, "market.asp"), account,
                                         inLanguage(hebrew, "Back to the market", "חזרה לשוק"), "pink") +
                             "</div>";
    return SiteResponse::page(exchangePage({std::string(title), body, hebrew, account, {}}));
}

SiteResponse signInFirst(bool hebrew, const MarketAccount& account) {
    // The hub opens its store for this link, and the store asks for a sign-up.
    return friendlyPage(
        hebrew, account, inLanguage(hebrew, "Please sign in first", "צריך להירשם קודם"),
        inLanguage(hebrew, "You need your own account to swap friends.", "כדי להחליף חברים צריך חשבון משלך."),
        "<a class=\"button\" href=\"storeNavigate.htm\">" + say(hebrew, "Sign in", "הרשמה") + "</a>");
}

SiteResponse refused(bool hebrew, const MarketAccount& account, MarketRefusal refusal) {
    // act() handles None before it comes here, so the page after the switch is in effect the one
    // for Unavailable. A new refusal without its own case would get that page too.
    switch (refusal) {
    case MarketRefusal::Unknown:
        return friendlyPage(
            hebrew, account, inLanguage(hebrew, "This swap is over", "ההחלפה הזאת נגמרה"),
            inLanguage(hebrew, "That offer is not on the market any more.", "ההצעה הזאת כבר לא בשוק."));
    case MarketRefusal::NotYours:
        return friendlyPage(hebrew, account, inLanguage(hebrew, "Oops!", "אופס!"),
                            inLanguage(hebrew, "Only the child who made an offer can decide about it.",
                                       "רק מי שהציע יכול להחליט עליה."));
    case MarketRefusal::Unavailable:
    case MarketRefusal::None:
        break;
    }
    return friendlyPage(
        hebrew, account, inLanguage(hebrew, "That friend cannot be swapped", "אי אפשר להחליף את החבר הזה"),
        inLanguage(hebrew, "It is on the market already, or it is not yours. Pick another one!",
                   "הוא כבר בשוק, או שהוא לא שלך. בחרו חבר אחר!"));
}

// The market for the account, which leads the hub on to the custody report.
SiteResponse toMarket(bool hebrew, const SiteContext& context, const SiteUser& user) {
    // Uses the stored id and password, not the query's, because marketPage authenticates the
    // request again before it leads on to the custody report.
    const MarketAccount account {user.id, user.password};
    return SiteResponse::redirect(context.siteAddress + "/" + marketPageName(hebrew, "market.asp") + "?" +
                                  account.query());
}

template <typename Act>
SiteResponse act(const SiteRequest& request, SiteContext& context, Act&& action) {
    // The action takes the deals and the signed-in user and returns a MarketRefusal. The account
    // read from the query is kept apart from the user, so that the pages for a failed sign-in or a
    // refusal can still link back with what the request carried.
    const MarketAccount account = MarketAccount::of(request.query);
    SiteUser* user = context.state.accounts.authenticate(request.query);
    if (user == nullptr) {
        return signInFirst(request.hebrew, account);
    }
    MarketDeals deals(context);
    const MarketRefusal refusal = action(deals, *user);
    if (refusal != MarketRefusal::None) {
        return refused(request.hebrew, account, refusal);
    }
    return toMarket(request.hebrew, context, *user);
}

} // namespace

SiteResponse postDone(const SiteRequest& request, SiteContext& context) {
    return act(request, context, [&request](MarketDeals& deals, SiteUser& user) {
        // Here "offer" is the id of a character and stays text, unlike the numeric offer ids of
        // the other actions. typeOf runs before post, so it sees the collection as it was before
        // the posting.
        const std::string id = request.query.value("offer");
        return deals.post(user, id,
                          deals.typeOf(user, id, request.query.value("typeId"), request.query.value("pic")));
    });
}

SiteResponse replyDone(const SiteRequest& request, SiteContext& context) {
    return act(request, context, [&request](MarketDeals& deals, SiteUser& user) {
        // The two lists are matched by position; types may be shorter than ids, and reply() fills
        // in the rest.
        return deals.reply(user, idIn(request.query, "offer"), listIn(request.query, "ids"),
                           listIn(request.query, "types"));
    });
}

SiteResponse exchangeWub(const SiteRequest& request, SiteContext& context) {
    return act(request, context, [&request](MarketDeals& deals, SiteUser& user) {
        // Only "1" accepts. Any other value, or none, declines and drops the reply.
        return deals.settle(user, idIn(request.query, "deal"), request.query.value("accept") == "1");
    });
}

SiteResponse withdrawOffer(const SiteRequest& request, SiteContext& context) {
    return act(request, context, [&request](MarketDeals& deals, SiteUser& user) {
        return deals.withdraw(user, idIn(request.query, "offer"));
    });
}

} // namespace siteserver
