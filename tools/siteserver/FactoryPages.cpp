/*
 * Builds the factory's pages and queues the characters a child orders. The two ordering handlers
 * follow one path: authenticate the query, check whether the gift was already given, push orders
 * to the user's holdings, mark the state changed and redirect to the landing page. No package is
 * made here; orders are only type ids, or the random marker, waiting in holdings.orders. The start
 * and landing pages change nothing.
 */
#include "tools/siteserver/FactoryPages.h"

#include "tools/siteserver/FactoryPage.h"
#include "tools/siteserver/FriendCards.h"
#include "tools/siteserver/SitePage.h"
#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace {

// For text that goes straight into HTML. Labels for linkButton and messages use inLanguage
// instead, because those are escaped further on and would otherwise be escaped twice.
std::string text(bool hebrew, std::string_view english, std::string_view hebrewText) {
    return htmlEscape(inLanguage(hebrew, english, hebrewText));
}

// The label is plain text and is escaped here. kind goes into the class attribute as it is, so
// pass only a literal class name such as "pink".
std::string linkButton(std::string_view page, std::string_view label, std::string_view kind = {}) {
    return "<a class=\"button " + std::string(kind) + "\" href=\"" + htmlEscape(factoryLink(page)) + "\">" +
           htmlEscape(label) + "</a>";
}

// openStore() is defined by the script factoryPage adds, so this button works only in a body
// passed through factoryAnswer.
std::string storeButton(bool hebrew) {
    return "<button class=\"button\" type=\"button\" onclick=\"openStore()\">" +
           text(hebrew, "Visit the store", "לחנות") + "</button>";
}

std::string backButton(bool hebrew) {
    return linkButton("factory.asp", inLanguage(hebrew, "Back to the factory", "חזרה למפעל"));
}

// The body must be finished HTML with its texts already escaped, while the message stays plain.
SiteResponse factoryAnswer(std::string title, std::string body, bool hebrew, std::string message = {}) {
    return SiteResponse::page(factoryPage({std::move(title), std::move(body), hebrew, std::move(message)}));
}

// The factory's answer to an action without a fitting account: its links make the hub ask for a
// sign-up first.
SiteResponse signInFirst(bool hebrew) {
    const std::string body = "<h1>" + text(hebrew, "Please sign in first", "צריך להירשם קודם") +
                             "</h1>\n<p>" +
                             text(hebrew, "The factory makes friends for children with an account.",
                                  "המפעל מכין חברים לילדים שיש להם חשבון.") +
                             "</p>\n<div class=\"choices\">" + backButton(hebrew) + "</div>";
    return factoryAnswer("Sign in first", body, hebrew);
}

// A redirect rather than a page: the hub sees "SUCCEED=YES" in the address, and reloading the
// landing page does not order again.
SiteResponse toLandingPage(bool hebrew) {
    return SiteResponse::redirect(hebrew ? hebrewFactoryDoneLocation : factoryDoneLocation);
}

} // namespace

SiteResponse factoryStartPage(const SiteRequest& request, SiteContext& context) {
    const bool hebrew = request.hebrew;
    const std::string userId = request.query.value("u_id");
    // Looked up by name alone, since the page only reads. orderStarter authenticates and checks
    // the grant again, so the link shown here decides nothing.
    const SiteUser* user = context.state.accounts.find(userId);
    // An unknown user is offered the pack as well; following the link then leads to the sign-in
    // answer. The value is compared in lower case because the hub may send "YES".
    const bool offerStarter = lowerAscii(request.query.value("starterPack")) == "yes" &&
                              (user == nullptr || !user->holdings.starterPackGranted);
    std::string body = "<h1>" + text(hebrew, "The Friend Factory", "מפעל החברים") + "</h1>\n<p>";
    // The id comes from the query and must be escaped before it joins the HTML: "dana" is greeted
    // with "Hello, dana!", an empty id with "Hello!".
    body += userId.empty() ? text(hebrew, "Hello!", "שלום!")
                           : text(hebrew, "Hello, ", "שלום, ") + htmlEscape(userId) + "!";
    body += " " + text(hebrew, "What shall we make today?", "מה נכין היום?") + "</p>\n" +
            friendsRow(context.library, 4) + "\n<div class=\"choices\">";
    if (offerStarter) {
        body += linkButton("orderStarter.asp", inLanguage(hebrew, "Get my starter pack!", "ערכת ההתחלה שלי!"),
                           "pink");
    }
    body += linkButton("getDailyWub.asp", inLanguage(hebrew, "Today's free friend", "החבר החינמי של היום")) +
            storeButton(hebrew) + "</div>";
    return factoryAnswer("The Friend Factory", body, hebrew,
                         std::string(inLanguage(hebrew, "Welcome to the factory!", "ברוכים הבאים למפעל!")));
}

SiteResponse orderStarter(const SiteRequest& request, SiteContext& context) {
    const bool hebrew = request.hebrew;
    SiteUser* user = context.state.accounts.authenticate(request.query);
    if (user == nullptr) {
        return signInFirst(hebrew);
    }
    UserHoldings& holdings = user->holdings;
    // Tested before anything is queued, so a repeated request leaves the orders as they are.
    if (holdings.starterPackGranted) {
        const std::string body =
            "<h1>" + text(hebrew, "You have your starter pack", "כבר קיבלת את ערכת ההתחלה") + "</h1>\n<p>" +
            text(hebrew, "Every child gets one starter pack. There is a free friend for you every day!",
                 "כל ילד מקבל ערכת התחלה אחת. כל יום מחכה לך חבר חינמי!") +
            "</p>\n<div class=\"choices\">" +
            linkButton("getDailyWub.asp", inLanguage(hebrew, "Today's free friend", "החבר החינמי של היום"),
                       "pink") +
            backButton(hebrew) + "</div>";
        return factoryAnswer("Starter pack", body, hebrew);
    }
    // A library without the starter type (a test's, say) still fills the pack.
    const LibraryType* starter = typeNamed(context.library, starterTypeId);
    // Takes the id as the library spells it, because the order is later looked up in the library
    // by that id.
    holdings.orders.push_back(starter != nullptr ? starter->id() : UserHoldings::randomOrder);
    // Starts at 1 because the first order is already queued: a pack of 10 is one starter and nine
    // random characters.
    for (std::size_t i = 1; i < starterPackSize; ++i) {
        holdings.orders.push_back(UserHoldings::randomOrder);
    }
    // Set in the same request as the orders, ahead of markChanged, so that the grant and the pack
    // are recorded together.
    holdings.starterPackGranted = true;
    context.state.markChanged();
    return toLandingPage(hebrew);
}

SiteResponse getDailyWub(const SiteRequest& request, SiteContext& context) {
    const bool hebrew = request.hebrew;
    SiteUser* user = context.state.accounts.authenticate(request.query);
    if (user == nullptr) {
        return signInFirst(hebrew);
    }
    // Read once, so the date compared and the date stored are the same even if midnight passes in
    // between.
    const std::string today = context.clock.today();
    UserHoldings& holdings = user->holdings;
    // Only equal dates block, not elapsed hours: a friend fetched just before the date changes
    // does not hold back one just after. A new account has no matching date and gets its friend at
    // once.
    if (holdings.lastDailyDate == today) {
        const std::string body =
            "<h1>" + text(hebrew, "See you tomorrow!", "נתראה מחר!") + "</h1>\n<p>" +
            text(hebrew, "You got your free friend today. Come back tomorrow for another one.",
                 "כבר קיבלת היום חבר חינמי. חזרו מחר ותקבלו עוד אחד.") +
            "</p>\n" + friendsRow(context.library, 3) + "\n<div class=\"choices\">" + storeButton(hebrew) +
            backButton(hebrew) + "</div>";
        return factoryAnswer("See you tomorrow", body, hebrew);
    }
    holdings.lastDailyDate = today;
    // The marker is stored, not a type; the random pick happens when the order is turned into a
    // package.
    holdings.orders.push_back(UserHoldings::randomOrder);
    context.state.markChanged();
    return toLandingPage(hebrew);
}

// Needs no account and does not look at the query, since the orders were queued before the
// redirect led here. Opening it directly shows the same text and queues nothing.
SiteResponse factoryDone(const SiteRequest& request, SiteContext& context) {
    const bool hebrew = request.hebrew;
    const std::string body =
        "<h1>" + text(hebrew, "Your characters are on their way!", "הדמויות שלך בדרך!") + "</h1>\n<p>" +
        text(hebrew, "They will hop into your album in a moment.", "עוד רגע הן יקפצו לאלבום שלך.") +
        "</p>\n" + friendsRow(context.library, 4) + "\n<div class=\"choices\">" + backButton(hebrew) +
        "</div>";
    return factoryAnswer(
        "On their way", body, hebrew,
        std::string(inLanguage(hebrew, "Your characters are on their way!", "הדמויות שלך בדרך!")));
}

} // namespace siteserver
