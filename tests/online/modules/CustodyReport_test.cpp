// Reading the market's custody report: the count, the three lists and the forum page, whatever
// keys the address lacks, and the local id behind a posted one.

#include "online/modules/exchange/CustodyReport.h"

#include <gtest/gtest.h>

using Ids = std::vector<std::string>;

TEST(CustodyReport, ListsEndAtTheNextKey) {
    const struct {
        std::string url;
        std::optional<int> count;
        Ids toDelete, toReturn, posted;
        std::optional<std::string> forum;
    } cases[] = {
        {"http://s/downloadCustody.asp?download=2&deduTodelete=A+&deduToreturn=B+C+&postWub=P+"
         "&originalForumPage=http://s/market.asp",
         2,
         {"A"},
         {"B", "C"},
         {"P"},
         "http://s/market.asp"},
        // Keys left out: no list swallows the ones after it.
        {"http://s/downloadCustody.asp?download=1&deduTodelete=A+B+&postWub=P+",
         1,
         {"A", "B"},
         {},
         {"P"},
         {}},
        {"http://s/downloadCustody.asp?download=0&deduToreturn=B+&originalForumPage=http://s/m.asp",
         0,
         {},
         {"B"},
         {},
         "http://s/m.asp"},
        // Without "download=" there is no count.
        {"http://s/downloadCustody.asp?x=1&deduToreturn=B+", {}, {}, {"B"}, {}, {}},
        // A space separates like "+"; a last id without its "+" still counts; empty ids are none.
        {"http://s/downloadCustody.asp?download=0&deduTodelete=A B++C&deduToreturn=&postWub=",
         0,
         {"A", "B", "C"},
         {},
         {},
         {}},
        // Not a number: the C library's reading, 0.
        {"http://s/downloadCustody.asp?download=x&deduTodelete=", 0, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const CustodyReport report = CustodyReport::read(c.url);
        EXPECT_EQ(report.downloadCount, c.count);
        EXPECT_EQ(report.toDelete, c.toDelete);
        EXPECT_EQ(report.toReturn, c.toReturn);
        EXPECT_EQ(report.posted, c.posted);
        EXPECT_EQ(report.forumPage, c.forum);
    }
}

TEST(CustodyReport, TheLocalIdFollowsOnlyThisUsersPrefix) {
    const struct {
        std::string posted, user, local;
    } cases[] = {
        {"L-abcdefghij-1-XY", "abcdefghijkl", "1-XY"},
        {"L-alice-1-XY", "alice", "1-XY"},
        {"L-alice-", "alice", ""},
        {"L-bob-1-XY", "alice", ""},
        // As long as the prefix, but not it: nothing is cut.
        {"S00000012345", "alice", ""},
        {"1-XY", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posted);
        EXPECT_EQ(CustodyReport::localIdOf(c.posted, c.user), c.local);
    }
}
