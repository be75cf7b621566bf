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

// Every pending order of the user becomes a package in the user's folder, appended to the
// pending list. An order the library cannot fill is dropped with a line on standard error: kept,
// it would fail on every later request as well.
void buildOrders(SiteUser& user, SiteContext& context, bool hebrew) {
    UserHoldings& holdings = user.holdings;
    if (holdings.orders.empty()) {
        return;
    }
    const PackageBuilder builder(context.library);
    for (const std::string& order : holdings.orders) {
        const LibraryType* type = orderedType(order, context.library);
        if (type == nullptr) {
            std::cerr << "siteserver: order \"" << order << "\" of " << user.id << " names no type"
                      << std::endl;
            continue;
        }
        const std::string id = context.state.newServerId();
        try {
            const std::string file = builder.build(*type, id, context.userPackageFolder(user.id), hebrew);
            holdings.pending.push_back({id, file, id, type->id()});
        } catch (const std::exception& error) {
            std::cerr << "siteserver: " << error.what() << std::endl;
        }
    }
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
    const std::string text = done ? "All your characters have arrived." : "Downloading your new character …";
    // Sized for the download dialog's small page: no frame, no scroll bars.
    return SiteResponse::page(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Downloading</title>\n"
        "<style>html,body{margin:0;overflow:hidden;font:13px sans-serif;background:#fffbea;color:#3a3a2a}"
        "p{margin:12px 8px}</style>\n</head>\n<body>\n<p>" +
        htmlEscape(text) + "</p>\n</body>\n</html>\n");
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
