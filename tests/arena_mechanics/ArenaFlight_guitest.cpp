// The program started as a user starts it, its ship flown from the keyboard: the ship's own
// motion trace shows the engine's force working against friction as its motion type gives them,
// and the collision manager keeping the ship inside the arena and outside its rocks.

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
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    double lookAtX {0};
    double lookAtZ {0};
    double accelX {0};
    double accelZ {0};
    double forceFwd {0};
    double turnRate {0};
};

// Where a row's ship looks: radians from +x toward +z.
double headingOf(const TraceRow& row) {
    return std::atan2(row.lookAtZ, row.lookAtX);
}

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

// A position column of a table ("x y z"), on the ground.
std::pair<double, double> groundPosition(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double x = 0;
    double y = 0;
    double z = 0;
    stream >> x >> y >> z;
    return {x, z};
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
                        number(fields[9]), number(fields[11]), number(fields[12]), number(fields[14]),
                        number(fields[16]), number(fields[17])});
    }
    return rows;
}

// One row of an installation's table, by the header's column names: the first row whose key
// column holds key.
std::optional<std::map<std::string, std::string>>
readRow(const std::filesystem::path& table, const std::string& keyColumn, const std::string& key) {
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
    const std::vector<std::string> header = splitCommas(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = splitCommas(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) {
            row[unquoted(header[i])] = unquoted(fields[i]);
        }
        if (row[keyColumn] == key) {
            return row;
        }
    }
    return std::nullopt;
}

struct MotionType {
    double engineForce {0};
    double mass {0};
    double friction {0};
};

std::optional<MotionType> readMotionType(const std::filesystem::path& table, const std::string& type) {
    auto row = readRow(table, "Type", type);
    if (!row) {
        return std::nullopt;
    }
    return MotionType {number((*row)["EngineForce"]), number((*row)["Mass"]), number((*row)["FRICTION"])};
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

// A copy of the demo installation playing level 1, its ship's motion traced, the program running
// and taking keys from the window under the pointer.
class ArenaFlight : public testing::Test {
protected:
    void SetUp() override {
        // The game writes into its installation: it plays in a copy, which traces the ship's motion.
        std::filesystem::copy(DEDU_DEMO_DIR, m_install.path(), std::filesystem::copy_options::recursive);
        const std::filesystem::path gameSettings = m_install.path() / "WUBNovaWar" / "WUBNovaWar.ini";
        std::filesystem::copy_file(DEDU_CONTENT_DIR "/WUBNovaWar/WUBNovaWar.ini", gameSettings,
                                   std::filesystem::copy_options::overwrite_existing);
        IniFile(gameSettings.string()).writeString("MotionSettings", "OutputDebugData", "1");
        const std::string root = m_install.path().string();
        std::ofstream(m_profile.file("profile.ini"))
            << "[InstallUS]\nQuorvanaPath=" << root << "\nLocalServerDataPath=" << root
            << "\nSkinFullFileName=" << root
            << "/Skin/MirabelQV600_800/skin.ini\nstarterModule=Album\nUser_id=Player1\n";

        ::setenv("DEDU_ARENA_LEVEL", "1", 1);
        ::unsetenv("DEDU_SCREENSHOT");
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        const pid_t program =
            testsupport::startProgram(DEDU_PROGRAM, m_work.path(), m_profile.path(), m_runtime.path());
        ::unsetenv("DEDU_ARENA_LEVEL");
        m_running = std::make_unique<RunningProgram>(program);

        // The game takes keys from three seconds of its time on.
        const auto playing = [this] {
            const std::vector<TraceRow> rows = trace();
            return !rows.empty() && rows.back().time > 3.5;
        };
        ASSERT_TRUE(testsupport::waitUntil(playing, std::chrono::seconds(60))) << "the game never took keys";
        // Without a window manager the keys go to the window under the pointer.
        m_keyboard.MouseMove(gameArea.x + gameArea.width / 2, gameArea.y + gameArea.height / 2);
        pumpFor(std::chrono::milliseconds(200));
    }

    // The local ship is "PLAYER:<account>"; its trace lands in the program's working folder, which
    // the program moves to its installation.
    std::vector<TraceRow> trace() const { return readTrace(m_install.path() / "PLAYER_Player1_Motion.csv"); }

    void hold(int key, std::chrono::milliseconds span) {
        m_keyboard.KeyDown(key);
        pumpFor(span);
        m_keyboard.KeyUp(key);
    }

    // Saves the game's picture into the build's screenshots and stops the program, whose trace is
    // then complete.
    void finish(const std::string& screenshot) {
        pumpFor(std::chrono::milliseconds(300));
        EXPECT_TRUE(saveScreen(gameArea, std::filesystem::path(DEDU_SCREENSHOTS) / screenshot));
        m_running->stop();
    }

    // Turns the ship where it stands with Left and Right until its trace shows it resting on the
    // heading (radians from +x toward +z); returns whether it did in time.
    bool turnTo(double heading, std::chrono::seconds limit) {
        // Right turns toward smaller headings. The turn rate ramps up and down, at 1 rad/s² or
        // faster: a key goes up once the turn, slowing at that pace, would stop within the tolerance.
        constexpr double tolerance = 0.02;
        int turning = 0;
        bool there = false;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!there && std::chrono::steady_clock::now() < end) {
            pumpFor(std::chrono::milliseconds(20));
            const std::vector<TraceRow> rows = trace();
            if (rows.empty()) {
                continue;
            }
            const TraceRow& last = rows.back();
            const double coming = std::remainder(heading - headingOf(last), 2 * std::numbers::pi) -
                                  last.turnRate * std::abs(last.turnRate) / 2;
            there = std::abs(coming) < tolerance && std::abs(last.turnRate) < 0.01;
            int wanted = 0;
            if (coming < -tolerance) {
                wanted = WXK_RIGHT;
            } else if (coming > tolerance) {
                wanted = WXK_LEFT;
            }
            if (wanted != turning) {
                if (turning != 0) {
                    m_keyboard.KeyUp(turning);
                }
                if (wanted != 0) {
                    m_keyboard.KeyDown(wanted);
                }
                turning = wanted;
            }
        }
        if (turning != 0) {
            m_keyboard.KeyUp(turning);
        }
        return there;
    }

    const std::filesystem::path& installation() const { return m_install.path(); }

private:
    const testsupport::TempDir m_install;
    const testsupport::TempDir m_profile;
    const testsupport::TempDir m_runtime;
    const testsupport::TempDir m_work;
    std::unique_ptr<RunningProgram> m_running;
    wxUIActionSimulator m_keyboard;
};

TEST_F(ArenaFlight, HoldingUpPushesTheShipForwardAgainstFrictionAsItsMotionTypeSays) {
    hold(WXK_UP, std::chrono::seconds(2));
    finish("arena-flight.png");

    const std::vector<TraceRow> rows = trace();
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
    const std::optional<MotionType> motion = readMotionType(installation() / "MOTIONTYPES", "MTP_DINAMIC");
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

TEST_F(ArenaFlight, TowardTheEdgeTheShipIsPushedBackIntoTheArena) {
    const auto level = readRow(installation() / "LEVELS", "LEVELID", "LVL_1");
    ASSERT_TRUE(level.has_value());
    const auto arena = readRow(installation() / "ARENATYPES", "ArenaTypeID", level->at("ARENATYPEID"));
    ASSERT_TRUE(arena.has_value());
    const double arenaSize = number(arena->at("ArenaSize"));
    ASSERT_GT(arenaSize, 0);

    // The ship starts 60 units behind the centre looking at it, so the nearest part of the edge lies
    // behind it, 140 units away; but its own pods stand on the podiums 50 units behind it. Turned a
    // little, it backs out between two of them on to the edge, there in about four seconds, and
    // pushes against it for three more.
    const auto left = readRow(installation() / "LEVELPODIUMS", "Name", "Pod3");
    const auto right = readRow(installation() / "LEVELPODIUMS", "Name", "Pod4");
    ASSERT_TRUE(left.has_value() && right.has_value());
    const auto [leftX, leftZ] = groundPosition(left->at("PodiumPosition"));
    const auto [rightX, rightZ] = groundPosition(right->at("PodiumPosition"));
    const TraceRow start = trace().back();
    const double gapX = (leftX + rightX) / 2;
    const double gapZ = (leftZ + rightZ) / 2;
    ASSERT_TRUE(turnTo(std::atan2(start.posZ - gapZ, start.posX - gapX), std::chrono::seconds(5)));
    hold(WXK_DOWN, std::chrono::seconds(7));
    // Left alone, the ship comes to rest inside.
    pumpFor(std::chrono::milliseconds(1500));
    finish("arena-edge.png");

    const std::vector<TraceRow> rows = trace();
    ASSERT_FALSE(rows.empty());
    double farthest = 0;
    double fastest = 0;
    for (const TraceRow& row : rows) {
        farthest = std::max(farthest, std::hypot(row.posX, row.posZ));
        fastest = std::max(fastest, row.absVel);
    }
    EXPECT_GT(farthest, arenaSize - 1) << "the ship never reached the edge";
    // The manager looks every 0.07 s: a ship it found inside, or sent back, at one look is at most
    // 0.07 s of flight farther out at the next; the allowance covers the frame in which the look
    // falls.
    constexpr double collisionStep = 0.07;
    constexpr double frameAllowance = 1.0;
    EXPECT_LE(farthest, arenaSize + collisionStep * fastest + frameAllowance) << "top speed " << fastest;
    EXPECT_LT(std::hypot(rows.back().posX, rows.back().posZ), arenaSize) << "the ship stayed outside";
}

} // namespace
