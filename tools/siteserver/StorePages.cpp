/*
 * Shows the type library as a paged store and takes orders from it. Each card on a store page
 * links to buy, which checks the account, finds the type, queues its id in the user's holdings and
 * redirects to the thank-you page. Only buy changes the state, under the lock that
 * SiteServer::handle holds while a handler runs.
 */
#include "tools/siteserver/StorePages.h"

#include "tools/siteserver/FriendCards.h"
#include "tools/siteserver/SitePage.h"
#include "tools/siteserver/SitePages.h"

#include <cstdlib>

namespace siteserver {

namespace {

// Address and label are escaped here, so callers pass plain text such as "< Back". kind goes into
// the class attribute as it stands, so it has to be a fixed word.
std::string link(std::string_view page, std::string_view label, std::string_view kind) {
    return "<a class=\"button " + std::string(kind) + "\" href=\"" + htmlEscape(siteLink(page)) + "\">" +
           htmlEscape(label) + "</a>";
}

// The store page the query asks for, counted from 1 and kept within the pages there are.
std::size_t requestedPage(const SiteRequest& request, std::size_t pageCount) {
    // strtol gives 0 for text without a leading number, so "abc" leads to page 1, as "-3" does.
    const long page = std::strtol(request.query.value("page").c_str(), nullptr, 10);
    if (page < 1) {
        return 1;
    }
    // page is at least 1 here, so the cast cannot wrap. With three pages "page=9" shows page 3;
    // with none, the inner max still gives 1.
    return std::min(static_cast<std::size_t>(page), std::max<std::size_t>(pageCount, 1));
}

} // namespace

SiteResponse storePage(const SiteRequest& request, SiteContext& context) {
    const auto& types = context.library.types();
    // Rounds up: 17 types give (17 + 7) / 8 = 3 pages, 16 give 2 and an empty library 0.
    const std::size_t pageCount = (types.size() + storePageSize - 1) / storePageSize;
    const std::size_t page = requestedPage(request, pageCount);
    std::string body = "<h1>The Friend Store</h1>\n";
    if (types.empty()) {
        body += "<p>All our friends are out playing. Come back soon!</p>\n";
    } else {
        body += "<div class=\"friends\">";
        const std::size_t first = (page - 1) * storePageSize;
        // Page 3 of 17 types starts at index 16 and ends after one card, stopped by the size
        // check.
        for (std::size_t i = first; i < types.size() && i < first + storePageSize; ++i) {
            body += friendCard(types[i], link("buy.asp?type=" + types[i].id(), "Get me!", "small"));
        }
        body += "</div>\n";
    }
    body += "<div class=\"choices\">";
    // In an empty library page is 1 and pageCount 0, so neither this link nor the next appears.
    if (page > 1) {
        body += link("qv_site/store.htm?page=" + std::to_string(page - 1), "< Back", "");
    }
    if (page < pageCount) {
        body += link("qv_site/store.htm?page=" + std::to_string(page + 1), "More friends >", "");
    }
    body += link("index.asp", "Home", "pink") + "</div>";
    return SiteResponse::page(fittedPage("The Friend Store", body));
}

SiteResponse buy(const SiteRequest& request, SiteContext& context) {
    // The account comes first: without one, the type is not looked up and nothing is queued.
    SiteUser* user = context.state.accounts.authenticate(request.query);
    if (user == nullptr) {
        return signInFirstPage(request.hebrew);
    }
    const LibraryType* type = typeNamed(context.library, request.query.value("type"));
    if (type == nullptr) {
        const std::string body =
            "<h1>Oh no!</h1>\n<p>We could not find that friend. Please pick another one.</p>\n"
            "<div class=\"choices\">" +
            link("qv_site/store.htm", "Back to the store", "pink") + "</div>";
        return SiteResponse::page(fittedPage("Not found", body));
    }
    // The order holds the library's own id, not the query's text, so TypeLibrary::type can find it
    // again.
    user->holdings.orders.push_back(type->id());
    // Without the mark, SiteServer::handle would not save after this request, and the order would
    // stay in memory until some later save.
    context.state.markChanged();
    return SiteResponse::redirect(thankYouLocation);
}

SiteResponse thankYouPage(const SiteRequest&, SiteContext&) {
    const std::string body = "<h1>Thank you!</h1>\n<p>Your new friend is on its way.</p>\n"
                             "<p>It will hop into your album in a moment.</p>\n<div class=\"choices\">" +
                             link("qv_site/store.htm", "Back to the store", "pink") +
                             link("index.asp", "Home", "") + "</div>";
    return SiteResponse::page(fittedPage("Thank you", body));
}

} // namespace siteserver
