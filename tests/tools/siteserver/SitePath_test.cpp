// Request paths as the program builds them come to one form, and the router finds pages and
// folders in it ignoring case, with "h_" names marked Hebrew.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SitePath.h"
#include "tools/siteserver/SiteRouter.h"

#include <gtest/gtest.h>

namespace siteserver {
namespace {

// Rows give the raw path, the base and the expected form. Backslashes count as slashes and runs of
// separators collapse, so "//GamePics//Kiwi\GamePic.gif" becomes "/GamePics/Kiwi/GamePic.gif". A
// "+" stays a plus, and an incomplete escape such as "%2" is kept as it is.
TEST(SitePath, NormalisesWhatTheProgramSends) {
    struct Case {
        const char* raw;
        const char* base;
        const char* normalised;
    };
    // The base is matched ignoring case, with or without its own trailing slash, and only as whole
    // leading segments: "/DEDU/x.asp" loses "/dedu/", while "/dedux/y.asp" and "/other/dedu/y.asp"
    // stay unchanged.
    const Case cases[] = {
        {"//createWub.asp", "", "/createWub.asp"},
        {"\\createWub.asp", "", "/createWub.asp"},
        {"//GamePics//Kiwi\\GamePic.gif", "", "/GamePics/Kiwi/GamePic.gif"},
        {"\\QV_SITE//Help.htm", "", "/QV_SITE/Help.htm"},
        {"/Factory/1%20D7%2090/x.wbp", "", "/Factory/1 D7 90/x.wbp"},
        // Encoded separators are separators too once decoded.
        {"/a%5Cb%2F%2Fc", "", "/a/b/c"},
        {"/a+b%2", "", "/a+b%2"},
        {"", "", "/"},
        {"/dedu//getDailyWub.asp", "/dedu", "/getDailyWub.asp"},
        {"/DEDU/x.asp", "/dedu/", "/x.asp"},
        {"/dedu", "/dedu", "/"},
        {"/dedux/y.asp", "/dedu", "/dedux/y.asp"},
        {"/other/dedu/y.asp", "/dedu", "/other/dedu/y.asp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normaliseSitePath(c.raw, c.base), c.normalised) << c.raw << " with base " << c.base;
    }
}

// The body carries the route's name, which is how the test tells which handler was found.
SiteResponse named(const char* name) {
    return SiteResponse::page(name);
}

TEST(SiteRouter, FindsRoutesIgnoringCaseAndMarksHebrewNames) {
    SiteRouter router;
    router.page("createWub.asp", [](const SiteRequest&, SiteContext&) { return named("createWub"); });
    router.page("QV_Site/store.htm", [](const SiteRequest&, SiteContext&) { return named("store"); });
    router.folder("GamePics", [](const SiteRequest&, SiteContext&) { return named("pictures"); });

    struct Case {
        const char* path;
        const char* route; // nullptr: no route
        bool hebrew;
        // What follows the folder in the path, in the request's own spelling; empty for pages.
        const char* rest;
    };
    // The "h_" prefix counts only on a page's own name, not on a folder. A folder needs something
    // after it, and a page allows nothing after it.
    const Case cases[] = {
        {"/createWub.asp", "createWub", false, ""},
        {"/CREATEWUB.ASP", "createWub", false, ""},
        {"/h_createWub.asp", "createWub", true, ""},
        {"/H_CreateWub.asp", "createWub", true, ""},
        {"/qv_site/STORE.HTM", "store", false, ""},
        {"/QV_Site/h_store.htm", "store", true, ""},
        {"/GamePics/Kiwi/GamePic.gif", "pictures", false, "Kiwi/GamePic.gif"},
        {"/gamepics/KIWI/gamepic.gif", "pictures", false, "KIWI/gamepic.gif"},
        {"/GamePics", nullptr, false, ""},
        {"/h_GamePics/Kiwi/GamePic.gif", nullptr, false, ""},
        {"/h_", nullptr, false, ""},
        {"/createWub.asp/x", nullptr, false, ""},
        {"/nothing.gif", nullptr, false, ""},
    };
    SiteState state;
    const DataFolder data("");
    const UsersMessages messages;
    const TypeLibrary library;
    const siteserver::SiteClock clock;
    // The handlers ignore both arguments, so the context only has to exist.
    SiteContext context(state, data, messages, library, clock, "");
    for (const Case& c : cases) {
        // find() writes hebrew and rest into the request, so each case starts with a fresh one.
        SiteRequest request;
        request.path = c.path;
        const SiteHandler* handler = router.find(request);
        if (!c.route) {
            EXPECT_EQ(handler, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(handler, nullptr) << c.path;
        EXPECT_EQ((*handler)(request, context).body, c.route) << c.path;
        EXPECT_EQ(request.hebrew, c.hebrew) << c.path;
        EXPECT_EQ(request.rest, c.rest) << c.path;
    }
}

} // namespace
} // namespace siteserver
