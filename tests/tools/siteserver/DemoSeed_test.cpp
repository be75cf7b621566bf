// The demo seed that scripts/run passes: a fresh server has the account "demo" with characters
// waiting, so the download dialog's first page leads to a package the user's folder serves; a
// later run with the same seed keeps what the user did.

#include "SiteServerFixture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

using testsupport::SiteServerProcess;
using testsupport::TempDir;

namespace {

// The Location of a 302 answer to target; empty (with a failure) otherwise.
std::string redirect(SiteServerProcess& server, const std::string& target) {
    const auto answer = server.get(target);
    if (!answer || answer->status != 302) {
        ADD_FAILURE() << target << " did not redirect";
        return {};
    }
    return answer->get_header_value("Location");
}

TEST(DemoSeed, AFreshServerHasTheDemoAccountsCharactersWaiting) {
    const TempDir work;
    const std::vector<std::string> seed {"--seed", DEDU_DEMO_SEED};
    const std::regex downloader(R"(/Downloader\.html\?download=(S[0-9]{8})&file=([A-Za-z0-9_.-]+))");
    std::string second;
    {
        SiteServerProcess server(work.path(), std::nullopt, seed);
        const std::string first = redirect(server, "//createWub.asp?u_id=demo");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(first, match, downloader)) << first;
        const auto package = server.get("/Factory/demo/" + match[2].str());
        ASSERT_TRUE(package);
        EXPECT_EQ(package->status, 200);
        EXPECT_EQ(package->get_header_value("Content-Type"), "application/octet-stream");
        EXPECT_FALSE(package->body.empty());
        // Two orders: the acknowledgement leads to the second package.
        second = redirect(server, "//updateDownload.asp?u_id=demo&n_id=" + match[1].str());
        ASSERT_TRUE(std::regex_match(second, match, downloader)) << second;
        EXPECT_NE(second, first);
        ASSERT_EQ(server.stop(), 0);
    }
    // The state file exists now: the seed is not applied again, the first package stays delivered.
    SiteServerProcess server(work.path(), std::nullopt, seed);
    EXPECT_EQ(redirect(server, "/createWub.asp?u_id=demo"), second);
}

} // namespace
