// The program itself against the stand-in server: the download key brings the user's waiting
// characters into the installation's catalogue, and the dialog reaches the site's end marker.

#include "SeededSite.h"

#include "tools/siteserver/SiteServerFixture.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/Wait.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The table is opened anew on each call, so a poll does not lean on a selection left by an earlier
// one.
int characterCount(const fs::path& install) {
    DbTable dedu(db::DEDU::TABLE, install.string());
    dedu.selectWhere("", "");
    return dedu.countMatching();
}

// Reads the whole log from the start each time. A file that cannot be opened gives an empty
// string, so a search in it finds nothing and the polling goes on.
std::string logOf(const testsupport::SiteServerProcess& server) {
    std::ifstream in(server.logFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ProgramDownload, TheDownloadKeyBringsTheWaitingCharacters) {
    const testsupport::TempDir siteWork;
    download_test::seedSiteState(siteWork.path(), "alice", "pw", {"902", "102"});
    testsupport::SiteServerProcess server(siteWork.path());

    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
    // Counted before the program starts, because the copied installation may already hold
    // characters; the two seeded orders must raise this number by exactly two.
    const int before = characterCount(install.path());
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the profile before the program is started below.
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" << install.path().string()
        << "\nLocalServerDataPath=" << install.path().string()
        << "\nSkinFullFileName=" << (install.path() / "Skin/MirabelQV600_800/skin.ini").string()
        << "\nhomeSiteUrl=http://127.0.0.1:" << server.port() << "\nUser_id=alice\nLanguage=English\n";

    const pid_t pid = testsupport::startProgram(DEDU_PROGRAM, work.path(), profile.path(), runtime.path());

    // The frame takes the keyboard when its surface is pressed; until it shows, press again.
    wxUIActionSimulator simulator;
    const bool asked = testsupport::waitUntilPumping(
        [&] {
            simulator.MouseMove(400, 590);
            simulator.MouseClick();
            simulator.KeyDown('M', wxMOD_CONTROL | wxMOD_SHIFT);
            simulator.KeyUp('M', wxMOD_CONTROL | wxMOD_SHIFT);
            // The log is how this process learns that the key arrived. Each try gives the request
            // three seconds to show up before the click and the key are repeated, for 90 seconds
            // in all.
            return testsupport::waitUntil(
                [&] { return logOf(server).find("createWub.asp") != std::string::npos; }, 3s);
        },
        90s);
    EXPECT_TRUE(asked) << "the program never opened the download page";
    // If the page was never asked for, the waits below would run to their limits for nothing.
    if (asked) {
        EXPECT_TRUE(
            testsupport::waitUntil([&] { return characterCount(install.path()) == before + 2; }, 90s));
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return logOf(server).find("Downloader.html?download=no") != std::string::npos; }, 30s));
        EXPECT_FALSE(fs::exists(install.path() / "entemp.wbp"));
    }
    // The checks above are EXPECT, not ASSERT: a failed ASSERT would return from the test here and
    // leave the program running.
    testsupport::stopProgram(pid, 20s);
}
