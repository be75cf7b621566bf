// The siteserver program itself, over HTTP on loopback: one form for every spelling of a path,
// data files in any case and never outside the data folder, the "?…?…" query, usersMessages,
// users' packages, a request log without passwords, a socket on 127.0.0.1 only, and state that
// outlives a restart.

#include "SiteServerFixture.h"

#include "tools/siteserver/SiteContext.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using siteserver::DataFolder;
using siteserver::SiteState;
using siteserver::UsersMessages;
using testsupport::readFile;
using testsupport::SiteServerProcess;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// The length 12 is given because the literal holds zero bytes, at which a plain C string would
// end. "GIF89a" is 6 bytes and the escapes are 6 more; a body cut at a zero byte would fail the
// comparisons.
const std::string kiwiPicture = std::string("GIF89a\x01\x00\x01\x00\x00\xff", 12) + "kiwi";

// A small site: a page, one type's pictures and one message table.
struct SiteData {
    SiteData() {
        writeFile(folder.path() / "index.html", "<html>home</html>");
        writeFile(folder.path() / "QV_Site" / "Help.htm", "<html>help</html>");
        writeFile(folder.path() / "GamePics" / "Kiwi" / "GamePic.gif", kiwiPicture);
        writeFile(folder.path() / "typePics" / "picKiwi.gif", kiwiPicture + "!");
        // The table is written with "\n" line ends and a trailing empty line. The server's answer
        // has "\r\n" and no empty line, so the expected bodies differ from this text.
        writeFile(
            folder.path() / "usersMessages" / "General" / "POPDATA",
            "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\n\"General\",\"\",\"pop\",\"\",\"\","
            "\"Hello\",\"\"\n\n");
        writeFile(outside.path() / "secret.txt", "outside");
    }
    TempDir folder;
    TempDir outside;
};

// The order of the members matters: the server is built from both folders, so they come first, and
// as members are destroyed in reverse, the process is stopped before the folder objects go.
struct ServedSite {
    SiteData data;
    TempDir work;
    SiteServerProcess server {work.path(), data.folder.path()};
};

TEST(SiteServerProgram, ReportsItsAddressAndListensOnLoopbackOnly) {
    ServedSite site;
    EXPECT_EQ(site.server.firstLine(),
              "listening on http://127.0.0.1:" + std::to_string(site.server.port()) + "\n");

    // /proc/net/tcp: "sl local_address rem_address st …", addresses as hex IP:port, 0A = LISTEN.
    char port[8];
    // Builds the suffix to look for in the table: port 8080 would give ":1F90". At most five
    // characters and the terminator are written, which fits the buffer.
    std::snprintf(port, sizeof port, ":%04X", site.server.port());
    std::vector<std::string> listening;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // Skips the table's heading line.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            // Comparing only the last five characters works for both tables, whose addresses
            // differ in length.
            if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == port) {
                listening.push_back(local);
            }
        }
    }
    EXPECT_EQ(listening, std::vector<std::string> {std::string("0100007F") + port});
}

TEST(SiteServerProgram, EverySpellingOfAPathReachesOneHandler) {
    ServedSite site;
    // The plain spelling sets the expected answer. Nobody has signed up on this fresh site, so
    // there is nothing to download, and the variant that names alice must lead to the same
    // Location.
    const auto reference = site.server.get("/createWub.asp");
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->status, 302);
    EXPECT_EQ(reference->get_header_value("Location"), "/Downloader.html?download=no&file=");
    // The Hebrew names reach the same handler.
    for (const char* target : {"//createWub.asp", "/CREATEWUB.ASP", "\\createWub.asp", "/%63reateWub.asp",
                               "//CreateWub.asp?u_id=alice", "/h_createWub.asp", "//H_CREATEWUB.ASP"}) {
        const auto answer = site.server.get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->status, 302) << target;
        EXPECT_EQ(answer->get_header_value("Location"), reference->get_header_value("Location")) << target;
    }
}

TEST(SiteServerProgram, ServesDataFilesInAnyCaseAndNothingElse) {
    ServedSite site;
    struct Case {
        const char* target;
        int status;
        std::string body;
        const char* type;
    };
    // Refused paths expect an empty body and no content type. "/GamePics/Kiwi/../../index.html"
    // would come out at a file that does exist in the data folder, so its 404 shows that ".." is
    // refused rather than resolved. The encoded forms, "%2F" for a slash and "%2e" for a dot, must
    // end the same way.
    const Case cases[] = {
        {"//GamePics//Kiwi\\GamePic.gif", 200, kiwiPicture, "application/octet-stream"},
        {"/gamepics/kiwi/gamepic.gif", 200, kiwiPicture, "application/octet-stream"},
        {"/GAMEPICS/KIWI/GAMEPIC.GIF?u_id=a", 200, kiwiPicture, "application/octet-stream"},
        {"/typePics/pickiwi.gif", 200, kiwiPicture + "!", "application/octet-stream"},
        {"/INDEX.HTML", 200, "<html>home</html>", "text/html; charset=utf-8"},
        {"\\QV_SITE//help.htm?u_id=a", 200, "<html>help</html>", "text/html; charset=utf-8"},
        {"/nothing.gif", 404, "", ""},
        {"/GamePics/Moa/GamePic.gif", 404, "", ""},
        {"/GamePics/Kiwi/../../index.html", 404, "", ""},
        {"/GamePics/..%2F..%2Findex.html", 404, "", ""},
        {"/../../../../../../etc/passwd", 404, "", ""},
        {"/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd", 404, "", ""},
        {"/Factory/nobody/x.wbp", 404, "", ""},
    };
    for (const Case& c : cases) {
        const auto answer = site.server.get(c.target);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target;
        EXPECT_EQ(answer->body, c.body) << c.target;
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.type) << c.target;
        // Only the binary files are checked for no-store; the HTML rows leave the header open.
        if (std::string(c.type) == "application/octet-stream") {
            EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store") << c.target;
        }
    }
    const std::string escape =
        "/../" +
        fs::relative(site.data.outside.path() / "secret.txt", site.data.folder.path()).generic_string();
    const auto outside = site.server.get(escape);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 404) << escape;
}

TEST(SiteServerProgram, ReadsAQueryWithASecondQuestionMark) {
    ServedSite site;
    // The factory start page's form: every "?" after the first splits like "&", the last repeat wins.
    const auto answer =
        site.server.get("/signup.asp?user=first&pass=pw0?user=alice&pass=pw1&starterPack=yes");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 302);
    // The Location repeats the values the server read. Were the second "?" not a separator, the
    // first pass would be "pw0?user=alice" and the user would still be "first"; "alice" with "pw1"
    // shows both the split and the last repeat winning.
    EXPECT_EQ(answer->get_header_value("Location"), "/signupDone.asp?status=1&user=alice&pass=pw1&OK");
}

TEST(SiteServerProgram, AnswersUsersMessagesForAnyCategory) {
    ServedSite site;
    const std::string header = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n";
    struct Case {
        const char* target;
        std::string body;
    };
    // A category without a table of its own still answers 200 with the heading row alone, rather
    // than 404. The General rows also show that doubled slashes and letter case make no difference
    // here.
    const Case cases[] = {
        {"//usersMessages//General//POPDATA",
         header + "\"General\",\"\",\"pop\",\"\",\"\",\"Hello\",\"\"\r\n"},
        {"/usersmessages/general/popdata", header + "\"General\",\"\",\"pop\",\"\",\"\",\"Hello\",\"\"\r\n"},
        {"//usersMessages//Sport//POPDATA", header},
        {"//usersMessages//305//POPDATA", header},
    };
    for (const Case& c : cases) {
        const auto answer = site.server.get(c.target);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, 200) << c.target;
        EXPECT_EQ(answer->body, c.body) << c.target;
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store") << c.target;
    }
}

TEST(SiteServerProgram, TheRequestLogNeverHoldsAPassword) {
    ServedSite site;
    for (const char* target :
         {"/signup.asp?user=bob&pass=s3cretA",
          "/createWub.asp?u_id=bob&password=s3cretB&pwd=s3cretC&ssma=s3cretD",
          "/market.asp?u_id=bob&U_PASS=s3cretE", "/factory.asp?u_id=bob&password=x?u_id=bob&password=s3cretF",
          "/signupDone.asp?status=1&user=bob&pass=s3cretA&OK"}) {
        ASSERT_TRUE(site.server.get(target)) << target;
    }
    // The log is read only after the process has ended, when it can write nothing more to it.
    EXPECT_EQ(site.server.stop(), 0);
    const std::string log = readFile(site.server.logFile());
    // Most passwords sent share the start "s3cret", so one search covers them under each of the
    // parameter names used above.
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    // These two searches prove that the requests were logged at all, since an empty log would pass
    // the check before. The second also covers the short password "x", which the "s3cret" search
    // cannot see: both repeats must be masked, on either side of the second "?".
    EXPECT_NE(log.find("/createWub.asp?u_id=bob&password=***&pwd=***&ssma=***"), std::string::npos) << log;
    EXPECT_NE(log.find("/factory.asp?u_id=bob&password=***?u_id=bob&password=***"), std::string::npos) << log;
}

TEST(SiteServerProgram, KeepsAccountsAcrossARestartAndServesTheirPackages) {
    SiteData data;
    // Outlives both server processes, so the second one starts on the state file the first one
    // left.
    TempDir work;
    {
        // The inner scope makes sure the first server is gone before the second opens the same
        // state.
        SiteServerProcess server(work.path(), data.folder.path());
        const auto created = server.get("/signup.asp?user=alice&pass=pw1");
        ASSERT_TRUE(created);
        EXPECT_EQ(created->status, 302);
        EXPECT_EQ(server.stop(), 0) << "SIGTERM ends it cleanly";
    }
    EXPECT_NE(readFile(work.path() / "state.json").find("\"alice\""), std::string::npos);

    // Packages are built beside the state, in the user's folder.
    SiteState names;
    const DataFolder noData("");
    const UsersMessages noMessages;
    const siteserver::TypeLibrary noLibrary;
    const siteserver::SiteClock clock;
    const siteserver::SiteContext context(names, noData, noMessages, noLibrary, clock,
                                          work.path() / "packages");
    writeFile(context.userPackageFolder("alice") / "S00000001.wbp", "package bytes");

    SiteServerProcess again(work.path(), data.folder.path());
    // Ids are compared ignoring case, so "ALICE" meets the account created before the restart. A
    // refused sign-up answers with a page, status 200, where a successful one redirects with 302.
    const auto taken = again.get("/signup.asp?user=ALICE&pass=other");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
    EXPECT_NE(taken->body.find("taken"), std::string::npos);
    // Letter case is ignored in both the user's name and the file name, and a "1" in front of the
    // id leads to the same folder.
    for (const char* target : {"//Factory//alice//S00000001.wbp", "/factory/ALICE/s00000001.WBP",
                               "//Factory//1alice//S00000001.wbp"}) {
        const auto package = again.get(target);
        ASSERT_TRUE(package) << target;
        EXPECT_EQ(package->status, 200) << target;
        EXPECT_EQ(package->body, "package bytes") << target;
        EXPECT_EQ(package->get_header_value("Cache-Control"), "no-store") << target;
    }
    // A package that was not built, a "..", a user without packages and the bare folder all answer
    // 404.
    for (const char* target : {"//Factory//alice//S00000002.wbp", "//Factory//alice//..",
                               "//Factory//bob//S00000001.wbp", "//Factory//alice"}) {
        const auto missing = again.get(target);
        ASSERT_TRUE(missing) << target;
        EXPECT_EQ(missing->status, 404) << target;
    }
}

TEST(SiteServerProgram, ServesAHebrewUsersPackagesUnderTheCodedFolderName) {
    SiteData data;
    TempDir work;
    // The account is put straight into the state file instead of signing up. Its id is the four
    // UTF-8 bytes D7 90 D7 91, two Hebrew letters.
    writeFile(
        work.path() / "state.json",
        "{\"accounts\":[{\"id\":\"\xD7\x90\xD7\x91\",\"password\":\"x\"}],\"nextServerId\":5,\"version\":1}");
    SiteState names;
    const DataFolder noData("");
    const UsersMessages noMessages;
    const siteserver::TypeLibrary noLibrary;
    const siteserver::SiteClock clock;
    const siteserver::SiteContext context(names, noData, noMessages, noLibrary, clock,
                                          work.path() / "packages");
    // The folder is derived from the raw id here, while the request below names it in the coded
    // form. The package is found only if both lead to the same folder.
    writeFile(context.userPackageFolder("\xD7\x90\xD7\x91") / "S00000004.wbp", "hebrew package");

    SiteServerProcess server(work.path(), data.folder.path());
    // "//Factory//1" + "%D7%90%D7%91" with "%" as a space; the space is sent as "%20".
    const auto package = server.get("//Factory//1%20D7%2090%20D7%2091//S00000004.wbp");
    // The server decodes each "%20" to a space, so the folder it gets is "1 D7 90 D7 91": the "1",
    // then the id's bytes in hex.
    ASSERT_TRUE(package);
    EXPECT_EQ(package->status, 200);
    EXPECT_EQ(package->body, "hebrew package");
}

TEST(SiteServerProgram, RefusesToStartOnADamagedStateFile) {
    SiteData data;
    TempDir work;
    // Valid JSON up to the point where it breaks off, in the middle of the first account.
    const std::string damaged = "{\"accounts\":[{\"id\":\"alice\",";
    writeFile(work.path() / "state.json", damaged);
    // The constructor throws because the program does not print its listening line. Comparing the
    // file afterwards, byte for byte, shows that the failed start did not replace it with an empty
    // state.
    EXPECT_THROW(SiteServerProcess(work.path(), data.folder.path()), std::runtime_error);
    EXPECT_EQ(readFile(work.path() / "state.json"), damaged) << "the accounts in it are not overwritten";
}

TEST(SiteServerProgram, ServesTheDemoSiteByDefault) {
    TempDir work;
    // No data folder is passed, so the program falls back to its default.
    SiteServerProcess server(work.path());
    const std::string bumble = readFile(fs::path(DEDU_DEMO_DIR) / "Bumble" / "GamePic.gif");
    // An empty body means "any" in the table below, so an empty picture would silently switch off
    // the comparison.
    ASSERT_FALSE(bumble.empty());
    // The type's own picture; the game picture stands in for a type that has none.
    const fs::path bumblePicture = fs::path(DEDU_DEMO_DIR) / "Bumble" / "picBumble.gif";
    const std::string bumbleCard = fs::exists(bumblePicture) ? readFile(bumblePicture) : bumble;
    struct Case {
        const char* target;
        std::string body; // empty: any
    };
    const Case cases[] = {
        {"//StarterPackHelp.html", ""},
        {"//QV_Site\\MpStarterHelp.htm", ""},
        {"/pages.css", ""},
        {"//GamePics//Bumble\\GamePic.gif", bumble},
        {"/typePics/picBumble.gif", bumbleCard},
        // A type only the site's own library has.
        {"//GamePics//Mossy\\GamePic.gif", ""},
        {"/typePics/picMossy.gif", ""},
        {"//usersMessages//General//POPDATA", ""},
    };
    // Rows without a body check only that the server has something to serve under that path.
    for (const Case& c : cases) {
        const auto answer = server.get(c.target);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, 200) << c.target;
        if (!c.body.empty()) {
            EXPECT_EQ(answer->body, c.body) << c.target;
        }
    }
    const auto messages = server.get("//usersMessages//General//POPDATA");
    ASSERT_TRUE(messages);
    // Status 200 alone would prove little, as a category without messages answers it too. A body
    // longer than the heading row means that the demo table holds messages.
    EXPECT_GT(messages->body.size(),
              std::string("SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n").size());
}

} // namespace
