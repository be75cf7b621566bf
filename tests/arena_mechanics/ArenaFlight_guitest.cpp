// The program started as a user starts it, its ship flown from the keyboard: the ship's own
// motion trace shows the engine's force working against friction as its motion type gives them.

#include "core/settings/IniFile.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/WxTestApp.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

const auto* const app = testsupport::addWxTestApp("arena_mechanics_guitests");

// The game's client area on the test's X server, where no window manager moves it.
const wxRect gameArea(100, 100, 800, 600);

// The columns of a trace row the test reads.
struct TraceRow {
    double time {0};
    double absVel {0};
    double posX {0};
    double posZ {0};
    double accelX {0};
    double accelZ {0};
    double forceFwd {0};
};

std::vector<std::string> splitCommas(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(field);
    }
    return fields;
}

double number(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    return value;
}

// The rows of a "_Motion.csv" trace: the header and the text lines between rows (forces,
// velocities) do not begin with a digit.
std::vector<TraceRow> readTrace(const std::filesystem::path& file) {
    std::vector<TraceRow> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || std::isdigit(static_cast<unsigned char>(line.front())) == 0) {
            continue;
        }
        const std::vector<std::string> fields = splitCommas(line);
        if (fields.size() < 18) {
            continue;
        }
        rows.push_back({number(fields[0]), number(fields[3]), number(fields[4]), number(fields[6]),
                        number(fields[12]), number(fields[14]), number(fields[16])});
    }
    return rows;
}

struct MotionType {
    double engineForce {0};
    double mass {0};
    double friction {0};
};

// One row of the installation's MOTIONTYPES table, its columns found by the header's names.
std::optional<MotionType> readMotionType(const std::filesystem::path& table, const std::string& type) {
    std::ifstream in(table);
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    const auto unquoted = [](std::string text) {
        std::erase(text, '"');
        std::erase(text, '\r');
        return text;
    };
    std::vector<std::string> header = splitCommas(line);
    const auto column = [&](const std::string& name) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (unquoted(header[i]) == name) {
                return i;
            }
        }
        return header.size();
    };
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = splitCommas(line);
        if (fields.empty() || unquoted(fields[column("Type")]) != type) {
            continue;
        }
        const auto field = [&](const std::string& name) {
            const std::size_t i = column(name);
            return i < fields.size() ? number(unquoted(fields[i])) : 0.0;
        };
        return MotionType {field("EngineForce"), field("Mass"), field("FRICTION")};
    }
    return std::nullopt;
}

// What the X server shows over rect, read from the server: the toolkit's screen reads do not see
// the program's window reliably.
bool saveScreen(const wxRect& rect, const std::filesystem::path& file) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    wxImage picture(rect.width, rect.height);
    XImage* shown = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width, rect.height,
                              AllPlanes, ZPixmap);
    if (shown != nullptr) {
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long pixel = XGetPixel(shown, x, y);
                picture.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            }
        }
        XDestroyImage(shown);
    }
    XCloseDisplay(display);
    std::filesystem::create_directories(file.parent_path());
    return shown != nullptr && picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
}

// Keeps the display's events flowing for a while.
void pumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        testsupport::pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Stops the program when the test leaves, early or not.
class RunningProgram {
public:
    explicit RunningProgram(pid_t pid) : m_pid(pid) {}
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() { stop(); }
    void stop() {
        if (m_pid > 0) {
            testsupport::stopProgram(m_pid, std::chrono::seconds(10));
            m_pid = -1;
        }
    }

private:
    pid_t m_pid;
};

TEST(ArenaFlight, HoldingUpPushesTheShipForwardAgainstFrictionAsItsMotionTypeSays) {
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    // The game writes into its installation: it plays in a copy, which traces the ship's motion.
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path gameSettings = install.path() / "WUBNovaWar" / "WUBNovaWar.ini";
    std::filesystem::copy_file(DEDU_CONTENT_DIR "/WUBNovaWar/WUBNovaWar.ini", gameSettings,
                               std::filesystem::copy_options::overwrite_existing);
    IniFile(gameSettings.string()).writeString("MotionSettings", "OutputDebugData", "1");
    const std::string root = install.path().string();
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" << root << "\nLocalServerDataPath=" << root
        << "\nSkinFullFileName=" << root
        << "/Skin/MirabelQV600_800/skin.ini\nstarterModule=Album\nUser_id=Player1\n";
    // The local ship is "PLAYER:<account>"; its trace lands in the program's working folder, which
    // the program moves to its installation.
    const std::filesystem::path trace = install.path() / "PLAYER_Player1_Motion.csv";

    ::setenv("DEDU_ARENA_LEVEL", "1", 1);
    ::unsetenv("DEDU_SCREENSHOT");
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const pid_t program =
        testsupport::startProgram(DEDU_PROGRAM, work.path(), profile.path(), runtime.path());
    ::unsetenv("DEDU_ARENA_LEVEL");
    RunningProgram running(program);

    // The game takes keys from three seconds of its time on.
    const auto playing = [&] {
        const std::vector<TraceRow> rows = readTrace(trace);
        return !rows.empty() && rows.back().time > 3.5;
    };
    ASSERT_TRUE(testsupport::waitUntil(playing, std::chrono::seconds(60))) << "the game never took keys";

    // Without a window manager the keys go to the window under the pointer.
    wxUIActionSimulator keyboard;
    keyboard.MouseMove(gameArea.x + gameArea.width / 2, gameArea.y + gameArea.height / 2);
    pumpFor(std::chrono::milliseconds(200));
    keyboard.KeyDown(WXK_UP);
    pumpFor(std::chrono::seconds(2));
    keyboard.KeyUp(WXK_UP);
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(saveScreen(gameArea, std::filesystem::path(DEDU_SCREENSHOTS) / "arena-flight.png"));
    running.stop();

    const std::vector<TraceRow> rows = readTrace(trace);
    // The force acts from the motion's next acceleration update after the key.
    const auto first = std::find_if(rows.begin(), rows.end(), [](const TraceRow& row) {
        return row.forceFwd == 1 && (row.accelX != 0 || row.accelZ != 0);
    });
    ASSERT_NE(first, rows.end()) << "the Up key never reached the ship";
    const auto last =
        std::find_if(rows.rbegin(), rows.rend(), [](const TraceRow& row) { return row.forceFwd == 1; });
    const double span = last->time - first->time;
    EXPECT_GE(span, 1.5) << "the key was held for two seconds";

    // The local player's ship moves as the "MTP_DINAMIC" row of the level's tables says.
    const std::optional<MotionType> motion = readMotionType(install.path() / "MOTIONTYPES", "MTP_DINAMIC");
    ASSERT_TRUE(motion.has_value());
    const double force = motion->engineForce;
    const double mass = motion->mass;
    const double friction = motion->friction;
    // m·v' = F − f·v from the speed v0 of the first pushed row: the distance over the span is
    // (F/f)·T + (v0 − F/f)·(m/f)·(1 − e^(−f·T/m)).
    const double top = force / friction;
    const double expected =
        top * span + (first->absVel - top) * (mass / friction) * (1 - std::exp(-friction * span / mass));
    const double travelled = std::hypot(last->posX - first->posX, last->posZ - first->posZ);
    // The motion takes friction from the velocity of a past frame and re-bases its acceleration
    // only every 0.1 s: a discrete run of the same equation, a few percent off the continuous one.
    EXPECT_NEAR(travelled, expected, expected * 0.05) << "over " << span << " s";
    EXPECT_GT(last->absVel, first->absVel);
    EXPECT_LT(last->absVel, top) << "friction keeps the ship below its top speed";
}

} // namespace
