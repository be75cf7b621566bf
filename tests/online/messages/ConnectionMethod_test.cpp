// The connection method from the profile, where fetched files land, and the merge of one pass's
// category tables into the message table.
#include "MessagesFixture.h"

namespace messages_test {
namespace {

// A connection method in the profile decides alone: "isdn" stays offline even beside an "internet"
// installation. When it is empty the installation method is used, and "Internet" stores "lan" as
// the new connection method, while "cd" stores nothing. Case does not matter in either.
TEST_F(MessagesTest, TheProfilesConnectionDecidesWhetherFilesAreFetched) {
    struct Case {
        const char* connection;
        const char* installation;
        bool online;
        const char* stored; // connMethood afterwards
    };
    const Case cases[] = {
        {"LAN", "", true, "LAN"},
        {"modem", "", true, "modem"}, // no dial-up here: the network connection stands in
        {"isdn", "internet", false, "isdn"},
        {"", "Internet", true, "lan"},
        {"", "cd", false, ""},
    };
    for (const Case& c : cases) {
        // Both values are written in each round, because constructing the connection may itself
        // have changed the stored method in the round before.
        setProfile("InstallUS", "connMethood", c.connection);
        setProfile("InstallUS", "installMethood", c.installation);
        requested.clear();
        ConnectionMethod connection(download());
        EXPECT_EQ(connection.isOnline(), c.online) << c.connection << "/" << c.installation;
        EXPECT_EQ(profileValue("InstallUS", "connMethood"), c.stored) << c.connection;
        // Offline, nothing is asked of the network and the answer says so.
        EXPECT_EQ(connection.downloadToNewFile("http://site.test/x/notes.txt"), !c.online) << c.connection;
        // The true answer means offline, not success. Online, one request is made and the answer
        // is false.
        EXPECT_EQ(requested.size(), c.online ? 1U : 0U) << c.connection;
    }
}

TEST_F(MessagesTest, AFetchedFileIsNamedNewAndItsNameWithoutExtension) {
    site["x"] = "hello";
    ConnectionMethod connection(download());
    EXPECT_FALSE(connection.downloadToNewFile("http://site.test//usersMessages//x//notes.txt"));
    // The extension is dropped and the prefix put in front, so "notes.txt" lands as "new_notes".
    EXPECT_EQ(testsupport::readFile(install.path() / "new_notes"), "hello");
    EXPECT_FALSE(std::filesystem::exists(install.path() / "notes.txt"));

    // The message table keeps its one name, whatever case the address and the disk spell it in.
    writePopData(popHeader);
    // The table is given another spelling on disk, and the fetch must then replace that file
    // instead of creating a second one beside it. The check for "new_PopData" below needs a file
    // system that tells upper and lower case apart.
    std::filesystem::rename(install.path() / "new_PopData", install.path() / "NEW_POPDATA");
    site["General"] = popHeader + row("1", "pop", "", "", "Hi");
    EXPECT_FALSE(connection.downloadToNewFile("http://site.test//usersMessages//General//POPDATA"));
    EXPECT_EQ(testsupport::readFile(install.path() / "NEW_POPDATA"), site["General"]);
    EXPECT_FALSE(std::filesystem::exists(install.path() / "new_PopData"));
}

TEST_F(MessagesTest, CategoriesOfAPassMergeNewestFirstWithOneHeader) {
    // General gets two rows to show that the order inside one table is kept, though later tables
    // go above earlier ones: the result runs k1, a1, g1, g2.
    site["General"] =
        popHeader + row("g1", "pop", "", "", "G one") + row("g2", "x", "1:0:0", "1/1/2020", "G two");
    site["Art"] = popHeader + row("a1", "pop", "", "", "A one");
    site["Kids"] = popHeader + row("k1", "pop", "", "", "K one");
    ConnectionMethod connection(download());
    for (const char* category : {"General", "Art", "Kids"}) {
        EXPECT_FALSE(connection.downloadFileAndAddToPopData(category)) << category;
    }
    // Three tables with three headers were fetched, yet the merged one has a single header at the
    // top.
    EXPECT_EQ(popData(), popHeader + row("k1", "pop", "", "", "K one") + row("a1", "pop", "", "", "A one") +
                             row("g1", "pop", "", "", "G one") +
                             row("g2", "x", "1:0:0", "1/1/2020", "G two"));
    EXPECT_EQ(fetchedCategories(), (std::vector<std::string> {"General", "Art", "Kids"}));
    EXPECT_EQ(requested.front(), "http://site.test//usersMessages//General//POPDATA");
    // The count is shared by all connections in the process, so it depends on which tests ran
    // before. It is read here instead of being written as a fixed number.
    const std::string n = std::to_string(ConnectionMethod::callCount());
    EXPECT_NE(debugLog().find("finish update memory" + n + "=Kids"), std::string::npos) << debugLog();
}

TEST_F(MessagesTest, AFailedFetchKeepsTheRowsFetchedBeforeIt) {
    site["General"] = popHeader + row("g1", "pop", "", "", "G one");
    ConnectionMethod connection(download());
    EXPECT_FALSE(connection.downloadFileAndAddToPopData("General"));
    const std::string afterGeneral = popData();
    // The site has no Sport table, so this fetch fails, but the answer is the same false as after
    // a good one. A caller cannot tell the two apart by it.
    EXPECT_FALSE(connection.downloadFileAndAddToPopData("Sport")) << "an attempt, not offline";
    EXPECT_EQ(popData(), afterGeneral);
    // A failed fetch must not leave its partial file behind either.
    EXPECT_FALSE(std::filesystem::exists(install.path() / "new_PopData.part"));
}

TEST_F(MessagesTest, CategoriesThatWouldChangeTheAddressAreRefused) {
    site["General"] = popHeader + row("g1", "pop", "", "", "G one");
    ConnectionMethod connection(download());
    // Each name would alter the request: a slash adds a path step, ".." climbs, "?" begins a query
    // and "%" an escape. An empty name or one with a blank is refused as well.
    for (const char* category : {"a/b", "..", "x?y=1", "", "a b", "Spiel%20"}) {
        EXPECT_FALSE(connection.downloadFileAndAddToPopData(category)) << category;
    }
    // The refusal comes before the network is used; the false answer alone would not show it,
    // since an attempted fetch returns the same.
    EXPECT_TRUE(requested.empty());
    EXPECT_NE(debugLog().find("a/b"), std::string::npos) << debugLog();
    EXPECT_TRUE(ConnectionMethod::isAcceptableCategory("Type_7-b"));
}

TEST_F(MessagesTest, OfflineLeavesTheMessageTableByteForByte) {
    setProfile("InstallUS", "connMethood", "none");
    const std::string table = popHeader + row("g1", "pop", "", "", "Old");
    writePopData(table);
    ConnectionMethod connection(download());
    // True tells the caller that the connection is offline, although the site has nothing to do
    // with it.
    EXPECT_TRUE(connection.downloadFileAndAddToPopData("General"));
    EXPECT_EQ(popData(), table);
    EXPECT_TRUE(requested.empty());
}

} // namespace
} // namespace messages_test
