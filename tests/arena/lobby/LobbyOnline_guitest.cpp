// The arena lobby's online road as a user plays it: the program on a copy of the demo installation
// against the stand-in server with the demo seed. Two characters are picked in the tree and added,
// the game starts against the server's opponents, the game's debug script captures them all, and
// the won characters end up with the user on the server.

#include "tools/siteserver/Json.h"
#include "tools/siteserver/SiteServerFixture.h"

#include "core/settings/IniFile.h"
#include "hub/frame/SkinFile.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/Wait.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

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

// A pixel of the X screen, read from the server itself: the program's windows are another
// process's.
wxColour rootPixel(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    wxColour colour;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap)) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        colour = wxColour(static_cast<unsigned char>((pixel >> 16) & 0xFF),
                          static_cast<unsigned char>((pixel >> 8) & 0xFF),
                          static_cast<unsigned char>(pixel & 0xFF));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

// The ids of a server list "TYPEID*DIRNAME*ID*NAME+…" as the request log shows it.
std::vector<std::string> listedIds(const std::string& log) {
    const std::string marker = "serverWubList=";
    const std::size_t at = log.find(marker);
    std::vector<std::string> ids;
    if (at == std::string::npos) {
        return ids;
    }
    const std::string list =
        log.substr(at + marker.size(), log.find_first_of(" \r\n", at) - at - marker.size());
    std::size_t start = 0;
    for (std::size_t end = list.find('+'); end != std::string::npos; end = list.find('+', start)) {
        const std::string entry = list.substr(start, end - start);
        std::size_t star = 0;
        for (int field = 0; field < 2 && star != std::string::npos; ++field) {
            star = entry.find('*', star == 0 ? 0 : star + 1);
        }
        if (star != std::string::npos) {
            ids.push_back(entry.substr(star + 1, entry.find('*', star + 1) - star - 1));
        }
        start = end + 1;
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
    std::string errors() const { return readText(work.path() / "ErrorLog.txt"); }
    std::string requests() const { return readText(server.logFile()); }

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
        const wxRect rect = lobbyButton(name);
        wxImage picture;
        if (!picture.LoadFile(skin::folderOf(skinFile) + "WubNovaWar/" + name.substr(name.find('_') + 1) +
                                  "_1.bmp",
                              wxBITMAP_TYPE_BMP)) {
            return false;
        }
        const wxPoint middle(rect.width / 2, rect.height / 2 + 8);
        return rootPixel(rect.x + middle.x, rect.y + middle.y) ==
               wxColour(picture.GetRed(middle.x, middle.y), picture.GetGreen(middle.x, middle.y),
                        picture.GetBlue(middle.x, middle.y));
    }
    // The character tree's rectangle on the screen.
    wxRect tree() const {
        const IniFile::Rect place =
            skin::parseRectSpec(IniFile(skinFile).readString("TREEINFO", "RECT_CORD", ""));
        return wxRect(place.left, place.top, place.right - place.left, place.bottom - place.top);
    }

    void click(const wxPoint& at) {
        wxUIActionSimulator simulator;
        simulator.MouseMove(at);
        testsupport::waitUntilPumping([&] { return ::wxGetMousePosition() == at; });
        simulator.MouseClick();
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
    std::size_t picks() const {
        const std::string text = trace();
        std::size_t count = 0;
        for (std::size_t at = text.find("PickedWubEv1 "); at != std::string::npos;
             at = text.find("PickedWubEv1 ", at + 1)) {
            ++count;
        }
        return count;
    }
    // Moves the tree's selection down until it rests on a character (series rows pick nothing).
    bool pickNextCharacter() {
        const std::size_t before = picks();
        return testsupport::waitUntilPumping(
            [&] {
                press(WXK_DOWN);
                return testsupport::waitUntil([&] { return picks() > before; }, 1s);
            },
            20s);
    }

    const Json seed;
    const testsupport::TempDir site;
    testsupport::SiteServerProcess server;
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    std::string skinFile;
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
        << trace();

    // A press in the tree gives it the keyboard; the arrow keys then walk its rows.
    click(tree().GetPosition() + wxPoint(tree().width / 2, tree().height - 4));
    ASSERT_TRUE(pickNextCharacter()) << trace();
    clickLobbyButton("BUTTON_ADDWUB");
    click(tree().GetPosition() + wxPoint(tree().width / 2, tree().height - 4));
    ASSERT_TRUE(pickNextCharacter()) << trace();
    clickLobbyButton("BUTTON_ADDWUB");
    clickLobbyButton("BUTTON_STARTGAME");

    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return requests().find("loadGame.htm?serverWubList=") != std::string::npos; }, 20s))
        << requests() << trace();
    const std::vector<std::string> opponents = listedIds(requests());
    EXPECT_EQ(opponents.size(), 2U) << requests();

    // The game plays itself; at its end the results go to the server and the log page follows.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return requests().find("/gameLog600_800.HTM") != std::string::npos; }, 60s))
        << requests() << trace();

    const Json state = readJson(server.stateFile());
    const std::string demo = accountOf(state, "demo").dump();
    for (const std::string& id : opponents) {
        EXPECT_TRUE(state["opponentPool"][id].isNull()) << id << " is still in the pool";
        EXPECT_NE(demo.find("\"" + id + "\""), std::string::npos) << id << " did not reach demo: " << demo;
    }
    EXPECT_NE(trace().find("system.asp"), std::string::npos);
    for (const std::string& secret : {password(), servicePassword()}) {
        EXPECT_EQ(trace().find(secret), std::string::npos) << "the trace holds a password";
        EXPECT_EQ(errors().find(secret), std::string::npos) << "the error log holds a password";
        EXPECT_EQ(requests().find(secret), std::string::npos) << "the request log holds a password";
    }
}

} // namespace
