/*
 * Ties each endpoint name to the function that answers it, on the router that SiteServer fills
 * once in its constructor. The file-serving and message-table handlers are defined here, and the
 * others come from the page modules. The order of the page and folder lines has no effect, because
 * the router finds those by name.
 */
#include "tools/siteserver/SiteRoutes.h"

#include "tools/siteserver/DataFiles.h"
#include "tools/siteserver/DownloadPages.h"
#include "tools/siteserver/FactoryPages.h"
#include "tools/siteserver/LobbyPages.h"
#include "tools/siteserver/MarketActions.h"
#include "tools/siteserver/MarketPages.h"
#include "tools/siteserver/PostingPages.h"
#include "tools/siteserver/SignUpPages.h"
#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SitePages.h"
#include "tools/siteserver/StorePages.h"
#include "tools/siteserver/UserPackages.h"

namespace siteserver {

namespace {

// A folder of the data folder served as binary files ("GamePics/<DIRNAME>/GamePic.gif").
SiteHandler dataFolderFiles(std::string folder) {
    // The handler runs long after the registering call has returned, so it owns its copy of the
    // folder name. The router has set rest by then: "Kiwi/GamePic.gif" becomes
    // "GamePics/Kiwi/GamePic.gif".
    return [folder = std::move(folder)](const SiteRequest& request, SiteContext& context) {
        SiteResponse response = serveDataFile(context.data, folder + "/" + request.rest);
        // Only a file that was found is relabelled; any other answer keeps the type serveDataFile
        // gave it.
        if (response.status == 200) {
            response.contentType = "application/octet-stream";
        }
        return response;
    };
}

// The category is the part of rest before its first slash, and what follows is not looked at.
// Without a slash, find gives npos and the whole rest is the category.
SiteResponse usersMessages(const SiteRequest& request, SiteContext& context) {
    // "<category>/POPDATA": every such request is answered, an unknown category with the header.
    return SiteResponse::binary(
        context.messages.table(request.rest.substr(0, request.rest.find('/')), context.clock.now()));
}

} // namespace

void registerSiteRoutes(SiteRouter& router) {
    router.folder("GamePics", dataFolderFiles("GamePics"));
    router.folder("typePics", dataFolderFiles("typePics"));
    router.folder("usersMessages", usersMessages);
    // This does not catch "factory.asp" below: a folder matches only a whole first component
    // followed by a slash.
    router.folder("Factory", serveUserPackage);
    router.page("CDpassport.html", signUpForm);
    router.page("CDpassportFromCD.asp", signUpForm);
    router.page("CoDPassportFromCD-Heb.html", signUpForm);
    router.page("signup.asp", signUp);
    router.page("signupDone.asp", signUpDone);
    router.page("createWub.asp", createWub);
    router.page("Downloader.html", downloaderPage);
    router.page("updateDownload.asp", updateDownload);
    router.page("index.asp", startPage);
    router.page("games.asp", gamesPage);
    router.page("news.asp", newsPage);
    router.page("hof.asp", hallOfFamePage);
    router.page("ugforum.asp", forumPage);
    // The router lower-cases this name, so the store's own "qv_site/store.htm" links reach it.
    router.page("QV_Site/store.htm", storePage);
    router.page("buy.asp", buy);
    router.page("ThankYou.htm", thankYouPage);
    router.page("factory.asp", factoryStartPage);
    router.page("orderStarter.asp", orderStarter);
    router.page("getDailyWub.asp", getDailyWub);
    router.page("factoryDone.asp", factoryDone);
    router.page("market.asp", marketPage);
    router.page("post.asp", postingPage);
    // Names that share a handler can still be told apart in it by request.path.
    router.page("postCD.asp", postingPage);
    router.page("postDone.asp", postDone);
    router.page("replyDone.asp", replyDone);
    router.page("exchangeWub.asp", exchangeWub);
    router.page("exchangeWubCD.asp", exchangeWub);
    router.page("withdraw.asp", withdrawOffer);
    router.page("message.asp", marketMessagePage);
    router.page("messageCD.asp", marketMessagePage);
    router.page("downloadCustody.asp", downloadCustodyPage);
    router.page("getServerDedu.asp", getServerDedu);
    router.page("loadGame.htm", loadGamePage);
    router.page("system.asp", systemPage);
    // The empty size registers plain "gameOver.asp", the next one "gameOver600_800.asp".
    // gameOverPage is called here, once for each size, and its result is the handler.
    for (const char* size : {"", "600_800", "1152_864"}) {
        router.page("gameOver" + std::string(size) + ".asp", gameOverPage(size));
    }
    router.shape(isLogPicturePath, logPicture);
}

} // namespace siteserver
