/*
 * Draws the market, the page shown while the hub updates its collection, and single letters. The
 * market page first deals with the user's custody report: a request with updateCustody=yes clears
 * it, and a report still open redirects an authenticated user to it. Only then are the offers
 * drawn, split into the user's own and those of others. The lines for replies work with
 * marketScript, which turns a click into the text that exchangeWub later reads as deal and accept.
 * The letters in the footer are numbered by their place in the market's messages, and
 * marketMessagePage looks them up by that number.
 */
#include "tools/siteserver/MarketPages.h"

#include "tools/siteserver/MarketPage.h"
#include "tools/siteserver/SitePage.h"
#include "tools/siteserver/SitePath.h"

#include <cstdlib>

namespace siteserver {

namespace {

std::string say(bool hebrew, std::string_view english, std::string_view hebrewText) {
    return htmlEscape(inLanguage(hebrew, english, hebrewText));
}

bool sameUser(std::string_view a, std::string_view b) {
    // Ignores case, as MarketDeals does when it checks who owns an offer; the split of offers
    // shown here has to agree with what it later refuses.
    return lowerAscii(a) == lowerAscii(b);
}

std::string offerCard(const MarketOffer& offer, const SiteRequest& request, const SiteContext& context,
                      const MarketAccount& account) {
    const bool hebrew = request.hebrew;
    // The name and the owner are plain text and escaped below. The link's label is passed
    // unescaped because accountLink escapes it itself.
    const std::string name = typeNameOf(context.library, offer.typeId, inLanguage(hebrew, "A friend", "חבר"));
    return "<div class=\"offer\">" + typePicture(context.library, offer.typeId, "pic") + "<b>" +
           htmlEscape(name) + "</b><span class=\"owner\">" + say(hebrew, "from ", "מאת ") +
           htmlEscape(offer.ownerId) + "</span>" +
           accountLink(marketPageName(hebrew, "post.asp") + "?InReplyTo=" + std::to_string(offer.id), account,
                       inLanguage(hebrew, "Swap for it", "להחלפה")) +
           "</div>";
}

// "Mia offers Clover and 2 more:" and the two choices that tell the hub the user's decision.
std::string replyLine(const MarketReply& reply, const SiteRequest& request, const SiteContext& context) {
    const bool hebrew = request.hebrew;
    const std::string id = std::to_string(reply.id);
    std::string line =
        "<div class=\"line\">&#8627; " + htmlEscape(reply.replierId) + say(hebrew, " offers ", " מציע/ה ");
    // At most three pictures, while the text counts all types: with four, starting with Clover,
    // the line shows three pictures and "Clover and 3 more".
    for (std::size_t i = 0; i < reply.typeIds.size() && i < 3; ++i) {
        line += typePicture(context.library, reply.typeIds[i], "tiny");
    }
    // The check for an empty list is needed because front() on an empty vector is undefined; such
    // a reply reads "a friend".
    line += htmlEscape(typeNameOf(context.library, reply.typeIds.empty() ? "" : reply.typeIds.front(),
                                  inLanguage(hebrew, "a friend", "חבר")));
    if (reply.typeIds.size() > 1) {
        line += say(hebrew, " and ", " ועוד ") + std::to_string(reply.typeIds.size() - 1) +
                say(hebrew, " more", "");
    }
    // The reply's id is part of the group name, so each line has its own pair of choices and a
    // click on one does not clear another. For reply 5, "Swap!" calls chooseDeal('5', '1').
    line += ":<label><input type=\"radio\" name=\"deal" + id + "\" onclick=\"chooseDeal('" + id +
            "', '1')\">" + say(hebrew, "Swap!", "מחליפים!") +
            "</label><label><input type=\"radio\" name=\"deal" + id + "\" onclick=\"chooseDeal('" + id +
            "', '0')\">" + say(hebrew, "No, thanks", "לא, תודה") + "</label></div>";
    return line;
}

std::string ownOffers(const std::vector<const MarketOffer*>& offers, const SiteRequest& request,
                      const SiteContext& context, const MarketAccount& account) {
    const bool hebrew = request.hebrew;
    std::string html;
    // Offers and replies share one budget of marketOwnLines. If it were 4, an offer with five
    // replies would take one line and its three newest replies the rest, leaving no room for the
    // next offer.
    std::size_t lines = 0;
    for (const MarketOffer* offer : offers) {
        if (lines >= marketOwnLines) {
            break;
        }
        ++lines;
        html +=
            "<div class=\"line\">" + typePicture(context.library, offer->typeId, "tiny") +
            say(hebrew, "Your ", "ה") +
            htmlEscape(typeNameOf(context.library, offer->typeId, inLanguage(hebrew, "friend", "חבר שלך"))) +
            " &mdash; " +
            (offer->replies.empty() ? say(hebrew, "waiting for a swap ", "מחכה להחלפה ") : std::string()) +
            accountLink(marketPageName(hebrew, "withdraw.asp") + "?offer=" + std::to_string(offer->id),
                        account, inLanguage(hebrew, "Take back", "להחזיר")) +
            "</div>";
        // Newest proposals first.
        for (auto it = offer->replies.rbegin(); it != offer->replies.rend() && lines < marketOwnLines; ++it) {
            ++lines;
            html += replyLine(*it, request, context);
        }
    }
    return html;
}

std::string footer(const SiteRequest& request, const SiteContext& context, const MarketAccount& account) {
    const bool hebrew = request.hebrew;
    std::string html = "<div class=\"footer\">";
    const auto& messages = context.state.market.messages;
    if (!messages.empty()) {
        html += say(hebrew, "Letters:", "מכתבים:");
        for (std::size_t i = 0; i < messages.size(); ++i) {
            // Written by hand, not with accountLink: the link carries the user id alone and no
            // data-account mark, so the script leaves it as it is. The letter's own link back is
            // then marked and takes the kept password. Numbers start at 1, as marketMessagePage
            // expects.
            html += " <a href=\"" + marketPageName(hebrew, "messageCD.asp") +
                    "?u_id=" + htmlEscape(queryEscape(account.userId)) + "&amp;msg=" + std::to_string(i + 1) +
                    "\">" + htmlEscape(messages[i].from) + "</a>";
        }
        html += " &middot; ";
    }
    // The hub opens its store instead of following this link.
    html += "<a href=\"storeNavigate.htm\">" + say(hebrew, "Visit the store", "לחנות") + "</a></div>";
    return html;
}

std::string marketScript(bool hebrew) {
    // radioRes holds one decision, "deal=5&accept=1" for example, and a later choice replaces it.
    // The click on the hidden button comes last, so whatever reacts to it finds the value already
    // set. The hint goes through scriptString because it becomes a string literal in the script.
    return "function chooseDeal(replyId, accept) {\n"
           "  document.getElementById('radioRes').value = 'deal=' + replyId + '&accept=' + accept;\n"
           "  document.getElementById('dealHint').textContent = " +
           scriptString(
               inLanguage(hebrew, "Now press the Deal button to finish!", "עכשיו לחצו על כפתור העסקה!")) +
           ";\n"
           "  document.getElementById('hiddenButton').click();\n"
           "}\n";
}

} // namespace

SiteResponse marketPage(const SiteRequest& request, SiteContext& context) {
    const bool hebrew = request.hebrew;
    const MarketAccount account = MarketAccount::of(request.query);
    // Found by the user id alone and null for an unknown one. It serves to clear the custody
    // report and to pick out the user's own offers; the redirect below asks for the full account.
    SiteUser* named = context.state.accounts.find(account.userId);
    // The hub comes back with the user id alone once it has brought its collection in line.
    if (named != nullptr && lowerAscii(request.query.value("updateCustody")) == "yes" &&
        !named->holdings.custody.empty()) {
        // Has to happen before the check below, which would otherwise send an authenticated user
        // back to the report just finished. markChanged is called only when there was something to
        // clear.
        named->holdings.custody = {};
        context.state.markChanged();
    }
    // A request that does not authenticate skips the redirect and sees the market, even with a
    // report still open.
    if (const SiteUser* user = context.state.accounts.authenticate(request.query);
        user != nullptr && !user->holdings.custody.empty()) {
        return SiteResponse::redirect(user->holdings.custody.location(
            context.siteAddress, "/" + marketPageName(hebrew, "downloadCustody.asp"),
            "/" + marketPageName(hebrew, "market.asp")));
    }

    std::vector<const MarketOffer*> others;
    std::vector<const MarketOffer*> own;
    const auto& offers = context.state.market.offers();
    // Goes from the end of the list, so the offers added last come first. The user's own offers
    // never appear among those to swap for, which MarketDeals::reply would refuse. Only others is
    // limited here; ownOffers limits its own lines. The pointers stay good because nothing below
    // changes the market.
    for (auto it = offers.rbegin(); it != offers.rend(); ++it) {
        if (named != nullptr && sameUser(it->ownerId, named->id)) {
            own.push_back(&*it);
        } else if (others.size() < marketOffersShown) {
            others.push_back(&*it);
        }
    }

    // The id dealHint, like radioRes and hiddenButton at the end of the body, is looked up by
    // marketScript, so the names must match there.
    std::string body =
        "<h1>" + say(hebrew, "Swap Market", "שוק ההחלפות") + "</h1>\n<p class=\"hint\" id=\"dealHint\">" +
        say(hebrew, "Double-click a Dedu in your tree to offer it for a swap.",
            "לחיצה כפולה על דדו בעץ מציעה אותו להחלפה.") +
        "</p>\n<div class=\"label\">" + say(hebrew, "Friends you can swap for", "חברים להחלפה") + "</div>\n";
    if (others.empty()) {
        body += "<p>" +
                say(hebrew, "Nobody is swapping right now. Come back soon!",
                    "אף אחד לא מחליף כרגע. חזרו בקרוב!") +
                "</p>\n";
    } else {
        body += "<div class=\"offers\">";
        for (const MarketOffer* offer : others) {
            body += offerCard(*offer, request, context, account);
        }
        body += "</div>\n";
    }
    body += "<div class=\"label\">" + say(hebrew, "Your offers", "ההצעות שלך") + "</div>\n";
    if (own.empty()) {
        body += "<div class=\"line\">" +
                say(hebrew, "You have not offered a friend yet.", "עוד לא הצעת חבר.") + "</div>\n";
    } else {
        body += ownOffers(own, request, context, account) + "\n";
    }
    // radioRes starts empty and stays so until the user picks a choice in one of the reply lines.
    body += footer(request, context, account) +
            "\n<input type=\"hidden\" id=\"radioRes\" value=\"\"><button id=\"hiddenButton\" type=\"button\" "
            "hidden></button>";
    return SiteResponse::page(exchangePage({"Swap Market", body, hebrew, account, marketScript(hebrew)}));
}

// Uses fittedPage directly, since the page has no account links and needs no account script. It
// leaves the state alone: the custody report stays open until the market page is requested with
// updateCustody=yes.
SiteResponse downloadCustodyPage(const SiteRequest& request, SiteContext&) {
    const bool hebrew = request.hebrew;
    const std::string body = "<h1>" + say(hebrew, "Updating your collection …", "מעדכנים את האוסף שלך …") +
                             "</h1>\n<p>" +
                             say(hebrew, "Your friends are moving in and out. Just a moment!",
                                 "החברים שלך נכנסים ויוצאים. רק רגע!") +
                             "</p>";
    return SiteResponse::page(fittedPage("Updating your collection", body, hebrew));
}

SiteResponse marketMessagePage(const SiteRequest& request, SiteContext& context) {
    const bool hebrew = request.hebrew;
    const MarketAccount account = MarketAccount::of(request.query);
    const auto& messages = context.state.market.messages;
    char* end = nullptr;
    const std::string number = request.query.value("msg");
    const long n = std::strtol(number.c_str(), &end, 10);
    std::string body;
    // "2" shows the second letter, while "", "2x", "0" and "-1" give the friendly page. n < 1 is
    // tested before the cast, as a negative number would turn into a huge size. A number too large
    // for long is clamped by strtol and fails the size check.
    if (number.empty() || *end != '\0' || n < 1 || static_cast<std::size_t>(n) > messages.size()) {
        body = "<h1>" + say(hebrew, "No such letter", "אין מכתב כזה") + "</h1>\n<p>" +
               say(hebrew, "This letter has flown away. Maybe another one is waiting for you!",
                   "המכתב הזה עף לו. אולי מחכה לך מכתב אחר!") +
               "</p>\n";
    } else {
        const MarketMessage& message = messages[static_cast<std::size_t>(n) - 1];
        body = "<h1>" + htmlEscape(message.subject) + "</h1>\n<p class=\"hint\">" +
               say(hebrew, "From ", "מאת ") + htmlEscape(message.from) + "</p>\n<p>" +
               htmlEscape(message.text) + "</p>\n";
    }
    // Both outcomes share this link, so a wrong number still leads back to the market with the
    // account intact.
    body += "<div class=\"choices\">" +
            accountLink(marketPageName(hebrew, "market.asp"), account,
                        inLanguage(hebrew, "Back to the market", "חזרה לשוק"), "pink") +
            "</div>";
    return SiteResponse::page(exchangePage({"Letter", body, hebrew, account, {}}));
}

} // namespace siteserver
