/*
 * Builds the hub's site pages from the type library, the accounts and the query. Each route puts
 * together an HTML body, takes friend pictures from friendsRow where it shows them, and wraps the
 * result with fittedPage. Links between pages go through button and siteLink, so that the hub can
 * fill in the account. The bodies are raw HTML, so names from the query, the library or the
 * accounts are escaped where they are inserted.
 */
#include "tools/siteserver/SitePages.h"

#include "tools/siteserver/FriendCards.h"
#include "tools/siteserver/SitePage.h"

#include <algorithm>
#include <vector>

namespace siteserver {

namespace {

// How many friends a page shows in its picture row, and how many names the hall of fame lists:
// what fits the hub's page area.
constexpr std::size_t showcaseSize = 4;
constexpr std::size_t hallOfFameSize = 5;

// page and label are plain text and escaped here; kind goes into the class attribute as it is, so
// it must be a plain class name. With "pink" the class reads "button pink".
std::string button(std::string_view page, std::string_view label, std::string_view kind = {}) {
    std::string html = "<a class=\"button";
    if (!kind.empty()) {
        html += " ";
        html += kind;
    }
    html += "\" href=\"" + htmlEscape(siteLink(page)) + "\">" + htmlEscape(label) + "</a>";
    return html;
}

std::string homeButton() {
    return "<div class=\"choices\">" + button("index.asp", "Back to the start") + "</div>";
}

// Shows the u_id of the query as given, without looking up an account. The result is already
// escaped HTML, so startPage inserts it directly.
std::string greeting(const SiteRequest& request) {
    const std::string user = request.query.value("u_id");
    return user.empty() ? std::string("Hello!") : "Hello, " + htmlEscape(user) + "!";
}

// Characters of an account the server knows of, posted ones included.
std::size_t collectionSize(const SiteUser& user) {
    return user.holdings.collection.size();
}

} // namespace

// The page name is appended unescaped, and button escapes the whole link for the attribute:
// "news.asp" gives "/PUT_PARAMS-news.asp".
std::string siteLink(std::string_view page) {
    return "/PUT_PARAMS-" + std::string(page);
}

SiteResponse startPage(const SiteRequest& request, SiteContext& context) {
    const std::string body = "<h1>Welcome to Dedu Land!</h1>\n<p>" + greeting(request) +
                             " Come and meet new friends.</p>\n" + friendsRow(context.library, showcaseSize) +
                             "\n<div class=\"choices\">" + button("qv_site/store.htm", "Store", "pink") +
                             button("news.asp", "News") + button("hof.asp", "Hall of Fame") +
                             button("ugforum.asp", "Forum") + button("games.asp", "Games") + "</div>";
    return SiteResponse::page(fittedPage("Dedu Land", body));
}

SiteResponse gamesPage(const SiteRequest&, SiteContext& context) {
    const std::string body = "<h1>Games</h1>\n<p>Take your friends to the arena and play together!</p>\n" +
                             friendsRow(context.library, 3) +
                             "\n<p>Press the <b>War</b> button at the top of the hub to start a game.</p>\n" +
                             homeButton();
    return SiteResponse::page(fittedPage("Games", body));
}

SiteResponse newsPage(const SiteRequest&, SiteContext& context) {
    std::string newest;
    const auto& types = context.library.types();
    // Takes the end of the library's list as the newest types. With 6 types first is 2 and entries
    // 2 to 5 are named; with 4 or fewer it is 0, and the comparison keeps the unsigned subtraction
    // from wrapping around.
    const std::size_t first = types.size() > showcaseSize ? types.size() - showcaseSize : 0;
    for (std::size_t i = first; i < types.size(); ++i) {
        if (!newest.empty()) {
            // The last name gets " and " before it, the ones between get ", ", as in "A, B, C and
            // D". A single name gets neither.
            newest += i + 1 == types.size() ? " and " : ", ";
        }
        newest += htmlEscape(fieldOf(types[i].row, "TYPENAME"));
    }
    std::string body = "<h1>Dedu News</h1>\n<ul class=\"news\">\n";
    // An empty library leaves the whole item out.
    if (!newest.empty()) {
        body += "<li><b>New in the store:</b> " + newest + "!</li>\n";
    }
    body += "<li><b>A gift every day:</b> the factory makes you one free friend each day.</li>\n"
            "<li><b>Just arrived?</b> Ask the factory for your starter pack of ten friends.</li>\n"
            "</ul>\n" +
            friendsRow(context.library, showcaseSize) + "\n" + homeButton();
    return SiteResponse::page(fittedPage("Dedu News", body));
}

SiteResponse hallOfFamePage(const SiteRequest&, SiteContext& context) {
    // Holds pointers to the stored accounts, not copies, so no account may be added or removed
    // until the body is built. The lock the server holds during a route keeps them in place.
    std::vector<const SiteUser*> collectors;
    for (const auto& [key, user] : context.state.accounts.users()) {
        if (collectionSize(user) > 0) {
            collectors.push_back(&user);
        }
    }
    // Largest collection first; equal ones by name, so that the list does not jump around.
    std::sort(collectors.begin(), collectors.end(), [](const SiteUser* a, const SiteUser* b) {
        if (collectionSize(*a) != collectionSize(*b)) {
            return collectionSize(*a) > collectionSize(*b);
        }
        return a->id < b->id;
    });
    // Guarded because resize also grows: with 3 collectors, resize(5) would add two null pointers,
    // and the loop below would dereference them.
    if (collectors.size() > hallOfFameSize) {
        collectors.resize(hallOfFameSize);
    }
    std::string body = "<h1>Hall of Fame</h1>\n<p>The biggest collections of friends:</p>\n";
    if (collectors.empty()) {
        body += "<p>Nobody is here yet. Collect friends and be the first!</p>\n";
    } else {
        body += "<ol class=\"news\">\n";
        for (std::size_t i = 0; i < collectors.size(); ++i) {
            const std::size_t count = collectionSize(*collectors[i]);
            body += "<li><b>" + std::to_string(i + 1) + ". " + htmlEscape(collectors[i]->id) +
                    "</b>: " + std::to_string(count) + (count == 1 ? " friend" : " friends") + "</li>\n";
        }
        body += "</ol>\n";
    }
    body += homeButton();
    return SiteResponse::page(fittedPage("Hall of Fame", body));
}

SiteResponse forumPage(const SiteRequest&, SiteContext&) {
    const std::string body =
        "<h1>Friends' Corner</h1>\n<ul class=\"news\">\n"
        "<li><b>Mia:</b> My Berry hums a song when I open the album!</li>\n"
        "<li><b>Sam:</b> Who wants to swap a Puddle for a Comet?</li>\n"
        "<li><b>Noa:</b> Thistle and Mossy won the arena for me today.</li>\n"
        "<li><b>Leo:</b> Remember to get your free friend from the factory every day!</li>\n"
        "</ul>\n<p class=\"smallprint\">Be kind and never tell anyone your password.</p>\n" +
        homeButton();
    return SiteResponse::page(fittedPage("Friends' Corner", body));
}

// Takes only the language, so a handler can return it in place of its own answer. The heading,
// text and button label follow hebrew, and fittedPage sets the reading direction from it.
SiteResponse signInFirstPage(bool hebrew) {
    const std::string body =
        "<h1>" + std::string(inLanguage(hebrew, "Please sign in first", "צריך להירשם קודם")) + "</h1>\n<p>" +
        std::string(inLanguage(hebrew, "You need your own account to get new friends.",
                               "כדי לקבל חברים חדשים צריך חשבון משלך.")) +
        "</p>\n<div class=\"choices\">" +
        button("qv_site/store.htm", inLanguage(hebrew, "Sign in", "הרשמה"), "pink") + "</div>";
    return SiteResponse::page(fittedPage("Sign in first", body, hebrew));
}

} // namespace siteserver
