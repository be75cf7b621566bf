#include "tools/siteserver/DownloadPages.h"

#include "tools/siteserver/PackageBuilder.h"
#include "tools/siteserver/SitePage.h"

#include <iostream>
#include <random>

namespace siteserver {

namespace {

// The type an order names; "random" picks any type of the library.
const LibraryType* orderedType(const std::string& order, const TypeLibrary& library) {
    if (order != UserHoldings::randomOrder) {
        return library.type(order);
    }
    if (library.types().empty()) {
        return nullptr;
    }
    // Handlers run one at a time under the state lock.
    static std::mt19937 generator {std::random_device {}()};
    std::uniform_int_distribution<std::size_t> pick(0, library.types().size() - 1);
    return &library.types()[pick(generator)];
}

// Appends the package of character id of type to the user's pending list.
void buildPackage(SiteUser& user, SiteContext& context, const PackageBuilder& builder,
                  const LibraryType& type, const std::string& id, bool hebrew) {
    try {
        const std::string file = builder.build(type, id, context.userPackageFolder(user.id), hebrew);
        user.holdings.pending.push_back({id, file, id, type.id()});
    } catch (const std::exception& error) {
        std::cerr << "siteserver: " << error.what() << std::endl;
    }
}

// Every pending order of the user becomes a package of a new character, and every arriving
// character a package under its own id, in the user's folder, appended to the pending list. What
// the library cannot fill is dropped with a line on standard error: kept, it would fail on every
// later request as well.
void buildOrders(SiteUser& user, SiteContext& context, bool hebrew) {
    UserHoldings& holdings = user.holdings;
    if (holdings.orders.empty() && holdings.arrivals.empty()) {
        return;
    }
    const PackageBuilder builder(context.library);
    for (const ArrivingCharacter& arrival : holdings.arrivals) {
        if (const LibraryType* type = context.library.type(arrival.typeId)) {
            buildPackage(user, context, builder, *type, arrival.characterId, hebrew);
        } else {
            std::cerr << "siteserver: character " << arrival.characterId << " of " << user.id
                      << " has no type of the library" << std::endl;
        }
    }
    for (const std::string& order : holdings.orders) {
        if (const LibraryType* type = orderedType(order, context.library)) {
            buildPackage(user, context, builder, *type, context.state.newServerId(), hebrew);
        } else {
            std::cerr << "siteserver: order \"" << order << "\" of " << user.id << " names no type"
                      << std::endl;
        }
    }
    holdings.arrivals.clear();
    holdings.orders.clear();
    context.state.markChanged();
}

const PendingPackage* firstPending(const SiteUser* user) {
    return user != nullptr && !user->holdings.pending.empty() ? &user->holdings.pending.front() : nullptr;
}

} // namespace

std::string downloaderLocation(const PendingPackage* next) {
    if (next == nullptr) {
        return "/Downloader.html?download=no&file=";
    }
    return "/Downloader.html?download=" + next->downloadId + "&file=" + next->file;
}

SiteResponse createWub(const SiteRequest& request, SiteContext& context) {
    // The dialog sends the user id alone: building what was ordered needs no password.
    SiteUser* user = context.state.accounts.find(request.query.value("u_id"));
    if (user != nullptr) {
        buildOrders(*user, context, request.hebrew);
    }
    return SiteResponse::redirect(downloaderLocation(firstPending(user)));
}

SiteResponse downloaderPage(const SiteRequest& request, SiteContext&) {
    const std::string id = request.query.value("download");
    const bool done = id.empty() || id == "no";
    const std::string heading =
        done ? "All your characters have arrived." : "Downloading your new character …";
    const std::string line =
        done ? "Have fun with your new friends!" : "It hops into your album as soon as it arrives.";
    // The download dialog shows the page in a 312 × 178 window and hides two pixels of each edge:
    // one card centred in it, in the look of the site's pages, with no scroll bars.
    return SiteResponse::page(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Downloading</title>\n"
        "<style>\n"
        "html,body{margin:0;width:100%;height:100%;overflow:hidden}\n"
        "body{font-family:\"Liberation Sans\",Arial,sans-serif;color:#2b1d52;display:flex;align-items:center;"
        "justify-content:center;background:linear-gradient(160deg,#fff6d8 0%,#ffd9ec 55%,#d9e8ff 100%)}\n"
        ".card{box-sizing:border-box;width:288px;padding:12px 10px;text-align:center;"
        "background:rgba(255,255,255,0.82);border-radius:18px;box-shadow:0 3px 10px rgba(80,40,140,0.18)}\n"
        "h1{margin:0 0 6px 0;font-size:15px;color:#6a3dc8;white-space:nowrap}\n"
        "p{margin:0;font-size:13px;line-height:1.4}\n"
        "</style>\n</head>\n<body>\n<div class=\"card\">\n<h1>" +
        htmlEscape(heading) + "</h1>\n<p>" + htmlEscape(line) + "</p>\n</div>\n</body>\n</html>\n");
}

SiteResponse updateDownload(const SiteRequest& request, SiteContext& context) {
    SiteUser* user = context.state.accounts.find(request.query.value("u_id"));
    if (user != nullptr) {
        // An id the list lacks is taken as delivered already: the loop goes on with the rest.
        const std::string id = request.query.value("n_id");
        auto& pending = user->holdings.pending;
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->downloadId == id) {
                user->holdings.collection[it->characterId] = CollectedCharacter {it->typeId, "owned"};
                std::error_code error;
                std::filesystem::remove(context.userPackageFolder(user->id) / it->file, error);
                pending.erase(it);
                context.state.markChanged();
                break;
            }
        }
    }
    return SiteResponse::redirect(downloaderLocation(firstPending(user)));
}

} // namespace siteserver
