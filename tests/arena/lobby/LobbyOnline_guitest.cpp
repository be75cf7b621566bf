// The arena lobby's online road as a user plays it: the program on a copy of the demo installation
// against the stand-in server with the demo seed. Two characters are picked in the tree and added,
// the game starts against the server's opponents, the game's debug script captures them all, and
// the won characters end up with the user on the server.

#include "tools/siteserver/Json.h"
#include "tools/siteserver/SiteServerFixture.h"

#include "core/settings/IniFile.h"
#include "hub/frame/SkinFile.h"
#include "support/ProgramProcess.h"
#include "support/ScreenPicture.h"
#include "support/TempDir.h"
#include "support/Wait.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using siteserver::Json;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Json readJson(const fs::path& file) {
    return Json::parse(readText(file)).value_or(Json());
}

// The account of that id in a state (or seed) document.
Json accountOf(const Json& state, const std::string& id) {
    for (const Json& account : state["accounts"].asArray()) {
        if (account["id"].asString() == id) {
            return account;
        }
    }
    return {};
}

// The character ids of the server list "TYPEID*DIRNAME*ID*NAME+…" the request log shows.
std::vector<std::string> listedIds(const std::string& log) {
    const std::string marker = "serverWubList=";
    const std::size_t at = log.find(marker);
    std::vector<std::string> ids;
    if (at == std::string::npos) {
        return ids;
    }
    std::istringstream list(log.substr(at + marker.size(), log.find('\n', at) - at - marker.size()));
    for (std::string entry; std::getline(list, entry, '+');) {
        std::istringstream fields(entry);
        std::string field;
        for (int i = 0; i < 3 && std::getline(fields, field, '*'); ++i) {
        }
        ids.push_back(field);
    }
    return ids;
}

// The program, ended when the test ends however it ends.
class ProgramRun {
public:
    ProgramRun(const fs::path& work, const fs::path& profile, const fs::path& runtime)
        : m_pid(testsupport::startProgram(DEDU_PROGRAM, work, profile, runtime)) {}
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() {
        testsupport::stopProgram(m_pid, 20s);
        // The pointer stays out of the way of later windows.
        wxUIActionSimulator().MouseMove(1200, 1000);
    }

private:
    pid_t m_pid;
};

class LobbyOnline : public ::testing::Test {
protected:
    LobbyOnline()
        : seed(readJson(DEDU_DEMO_SEED)), server(site.path(), std::nullopt, {"--seed", DEDU_DEMO_SEED}) {
        fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
        // The game's debug script captures every opponent 3 s into the game, on a fixed clock.
        IniFile game((install.path() / "WUBNovaWar/WUBNovaWar.ini").string());
        for (const auto& [section, key, value] : {std::tuple {"Debug", "Enable", "1"},
                                                  {"Debug", "MaxEvents", "1"},
                                                  {"Debug", "IncrementTime", "0.015625"},
                                                  {"DebugEvent0", "EventType", "MNavigatorSMEv"},
                                                  {"DebugEvent0", "timeEvent", "3"}}) {
            game.writeString(section, key, value);
        }
        skinFile = (install.path() / "Skin/MirabelQV600_800/skin.ini").string();
        std::ofstream(profile.file("profile.ini"))
            << "[InstallUS]\nQuorvanaPath=" << install.path().string()
            << "\nLocalServerDataPath=" << install.path().string() << "\nSkinFullFileName=" << skinFile
            << "\nstarterModule=WubNovaWar\nhomeSiteUrl=http://127.0.0.1:" << server.port()
            << "\nUser_id=demo\nPassword=" << password() << "\nServiceUser_id=" << serviceUser()
            << "\nServicePassword=" << servicePassword()
            << "\nTraceEnable=1\nallowEscape=1\nLanguage=English\n";
    }

    std::string password() const { return accountOf(seed, "demo")["password"].asString(); }
    std::string serviceUser() const { return seed["serviceAccount"]["user"].asString(); }
    std::string servicePassword() const { return seed["serviceAccount"]["password"].asString(); }

    std::string trace() const { return readText(work.path() / "myTraceFile.txt"); }
    // The trace's lines of the lobby and the frame, without the game's many.
    std::string lobbyTrace() const {
        std::istringstream lines(trace());
        std::string shown;
        for (std::string line; std::getline(lines, line);) {
            for (const char* topic : {"WubNovaWar", "PickedWubEv", "PressButton", "VGGame()"}) {
                if (line.find(topic) != std::string::npos) {
                    shown += line + "\n";
                    break;
                }
            }
        }
        return shown;
    }
    std::string requests() const { return readText(server.logFile()); }

    // Whether the trace shows the lobby sending the won character to the server's system page.
    bool tracedResult(const std::string& id) const {
        std::istringstream lines(trace());
        for (std::string line; std::getline(lines, line);) {
            if (line.find("requestServerUpdate. URL= http://127.0.0.1:") != std::string::npos &&
                line.find("//system.asp?u_id=demo&u_pass=") != std::string::npos &&
                line.ends_with("&n_id=" + id)) {
                return true;
            }
        }
        return false;
    }

    // A lobby button's rectangle on the screen: the module's buttons stand at the skin's module
    // origin, and the frame at the screen's top-left corner.
    wxRect lobbyButton(const std::string& name) const {
        const IniFile skin(skinFile);
        const skin::Triple origin =
            skin::readSkinVector(skin, "MODULE_BUTTONSINFO", "ZERO_CORD", skin::Triple {});
        for (const SkinButtonSpec& button :
             skin::readButtonList(IniFile(skin::moduleSettingsFile(skinFile, "WubNovaWar")), "Main")) {
            if (button.name == name) {
                return wxRect(origin.a + button.x, origin.b + button.y, button.w, button.h);
            }
        }
        ADD_FAILURE() << name;
        return {};
    }
    // Whether the screen shows the lobby button's normal picture at its middle.
    bool showsLobbyButton(const std::string& name) const {
        return testsupport::showsPictureAt(lobbyButton(name), skin::folderOf(skinFile) + "WubNovaWar/" +
                                                                  name.substr(name.find('_') + 1) + "_1.bmp");
    }
    // The character tree's rectangle on the screen.
    wxRect tree() const {
        const IniFile::Rect place =
            skin::parseRectSpec(IniFile(skinFile).readString("TREEINFO", "RECT_CORD", ""));
        return wxRect(place.left, place.top, place.right - place.left, place.bottom - place.top);
    }

    // Two presses within the double-click time make a double click, whose second press the
    // frame's buttons swallow: a press waits until that time has passed since the last one.
    void click(const wxPoint& at) {
        const auto doubleClick =
            std::chrono::milliseconds(std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), 500)) + 200ms;
        testsupport::waitUntilPumping(
            [&] { return std::chrono::steady_clock::now() - lastClick > doubleClick; });
        wxUIActionSimulator simulator;
        simulator.MouseMove(at);
        testsupport::waitUntilPumping([&] { return ::wxGetMousePosition() == at; });
        simulator.MouseClick();
        lastClick = std::chrono::steady_clock::now();
    }
    void clickLobbyButton(const std::string& name) {
        const wxRect rect = lobbyButton(name);
        click(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }
    void press(int key) {
        wxUIActionSimulator simulator;
        simulator.KeyDown(key);
        simulator.KeyUp(key);
    }
    // The characters picked in the tree so far, in order, as the trace tells (a type the user has
    // no character of picks an empty id).
    std::vector<std::string> picks() const {
        static const std::string marker = "PickedWubEv1  ";
        const std::string text = trace();
        std::vector<std::string> ids;
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const std::size_t begin = at + marker.size();
            ids.push_back(text.substr(begin, text.find('\n', begin) - begin));
        }
        return ids;
    }
    std::size_t buttonPresses() const {
        const std::string text = trace();
        std::size_t count = 0;
        for (std::size_t at = text.find("CMainFrame::PressButton"); at != std::string::npos;
             at = text.find("CMainFrame::PressButton", at + 1)) {
            ++count;
        }
        return count;
    }
    // Walks the focused tree down, a row at a time, to the next character of the collection not
    // among taken; series rows pick nothing. Its id, or nothing.
    std::string pickNextCharacter(const std::vector<std::string>& taken) {
        for (int row = 0; row < 12; ++row) {
            const std::size_t before = picks().size();
            press(WXK_DOWN);
            if (!testsupport::waitUntil([&] { return picks().size() > before; }, 1500ms)) {
                continue;
            }
            const std::string id = picks().back();
            if (!id.empty() && std::find(taken.begin(), taken.end(), id) == taken.end()) {
                return id;
            }
        }
        return {};
    }
    // Presses a lobby button and waits until the frame has handled it.
    void pressLobbyButton(const std::string& name) {
        const std::size_t before = buttonPresses();
        clickLobbyButton(name);
        EXPECT_TRUE(testsupport::waitUntil([&] { return buttonPresses() > before; })) << name;
    }

    const Json seed;
    const testsupport::TempDir site;
    testsupport::SiteServerProcess server;
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    std::string skinFile;
    std::chrono::steady_clock::time_point lastClick;
};

TEST_F(LobbyOnline, AWonGameBringsTheOpponentsToTheUserOnTheServer) {
    ASSERT_FALSE(password().empty());
    ASSERT_FALSE(servicePassword().empty());
    const ProgramRun program(work.path(), profile.path(), runtime.path());
    ASSERT_TRUE(testsupport::waitUntilPumping(
        [&] {
            return showsLobbyButton("BUTTON_ADDWUB") &&
                   trace().find("OnDocumentComplete. URL= file:") != std::string::npos;
        },
        40s))
        << "the lobby never showed\n"
        << lobbyTrace();

    // A press on the tree's first row, a series, gives it the keyboard and picks nothing; the
    // arrow keys then walk its rows.
    click(tree().GetPosition() + wxPoint(tree().width / 2, 8));
    std::vector<std::string> chosen;
    for (int i = 0; i < 2; ++i) {
        const std::string id = pickNextCharacter(chosen);
        ASSERT_FALSE(id.empty()) << "no character was picked in the tree\n" << lobbyTrace();
        chosen.push_back(id);
        pressLobbyButton("BUTTON_ADDWUB");
    }
    pressLobbyButton("BUTTON_STARTGAME");

    ASSERT_TRUE(testsupport::waitUntil([&] {
        return requests().find("loadGame.htm?serverWubList=") != std::string::npos;
    })) << requests()
        << lobbyTrace();
    EXPECT_NE(
        requests().find("getServerDedu.asp?u_id=demo&playerWubIdList=" + chosen[0] + "+" + chosen[1] + "+"),
        std::string::npos)
        << requests();
    const std::vector<std::string> opponents = listedIds(requests());
    EXPECT_EQ(opponents.size(), 2U) << requests();

    // The game plays itself; at its end the results go to the server and its log page follows.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            return trace().find("OnDocumentComplete. URL= http://127.0.0.1:" + std::to_string(server.port()) +
                                "/gameLog600_800.HTM") != std::string::npos;
        },
        45s))
        << requests() << lobbyTrace();

    const Json state = readJson(server.stateFile());
    const std::string demo = accountOf(state, "demo").dump();
    for (const std::string& id : opponents) {
        EXPECT_NE(requests().find("system.asp?u_id=demo&u_pass=***&n_id=" + id), std::string::npos)
            << requests();
        EXPECT_TRUE(tracedResult(id)) << lobbyTrace();
        EXPECT_TRUE(state["opponentPool"][id].isNull()) << id << " is still in the pool";
        // Arrived, or already handed out by the download that follows the log page.
        EXPECT_NE(demo.find("\"" + id + "\""), std::string::npos) << id << " did not reach demo: " << demo;
    }
    for (const fs::path& log :
         {work.path() / "myTraceFile.txt", work.path() / "ErrorLog.txt", install.path() / "myTraceFile.txt",
          install.path() / "ErrorLog.txt", server.logFile()}) {
        const std::string text = readText(log);
        for (const std::string& secret : {password(), servicePassword()}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << log << " holds a password";
        }
    }
}

} // namespace
