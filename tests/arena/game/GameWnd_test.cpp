// The game window's logic over a fake window system: its set-up rules, light slots, frame rate,
// and how the window's messages reach the game.

#include "HeadlessGame.h"

#include "arena/game/GameWnd.h"
#include "arena/game/VGGame.h"
#include "core/settings/Exception.h"
#include "engine/Light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using arenatest::HeadlessGame;

// Answers the window's questions from a State and records what the window asks for, without any
// window system.
class FakeHost : public GameWindowHost {
public:
    // Kept outside the host, because the window takes ownership of the host: the test can change
    // the answers and read the records while the window lives and after it is gone.
    struct State {
        Rect client {0, 0, 800, 600};
        Rect onScreen {100, 100, 800, 600};
        int depth {24};
        bool context {false};
        std::vector<std::pair<std::string, std::string>> boxes;
        std::vector<int> posted;
        bool cursorHidden {false};
    };
    explicit FakeHost(State& state) : m_state(state) {}

    void create(GameWnd& /*window*/, bool /*fullScreen*/) override {}
    void show() override {}
    Rect clientRect() const override { return m_state.client; }
    Rect clientOnScreen() const override { return m_state.onScreen; }
    int displayDepth() const override { return m_state.depth; }
    bool hasContext() const override { return m_state.context; }
    // No context ever becomes current, even when hasContext says there is one, so nothing can be
    // drawn through this host.
    bool makeCurrent() override { return false; }
    void swapBuffers() override {}
    void hideCursor(bool hidden) override { m_state.cursorHidden = hidden; }
    void showErrorBox(const std::string& text, const std::string& caption) override {
        m_state.boxes.emplace_back(text, caption);
    }
    void postKeyDown(int virtualKey) override { m_state.posted.push_back(virtualKey); }

private:
    State& m_state;
};

// Builds extra windows over a running headless game, each with a fake host of its own, while all
// hosts of a test share one State.
class GameWndTest : public testing::Test {
protected:
    void SetUp() override {
        run.start({"Bumble-1"});
        // The countdown is static and shared by all windows, so without the reset a test would
        // start with what an earlier one left.
        GameWnd::resetMouseMoveCountdown();
    }
    std::unique_ptr<GameWnd> window() {
        return std::make_unique<GameWnd>(*run.game(), std::make_unique<FakeHost>(host));
    }
    // The text of the Exception step throws, or "" when it throws none.
    static std::string failureOf(const std::function<void()>& step) {
        // Only the program's own Exception is turned into text; any other type passes through and
        // fails the test.
        try {
            step();
        } catch (const Exception& e) {
            return e.text();
        }
        return {};
    }

    HeadlessGame run;
    FakeHost::State host;
};

TEST(GameWndZBuffer, TheFirst16BitFormatWinsElseTheLastMatch) {
    using Format = GameWnd::DepthFormat;
    constexpr std::uint32_t z = GameWnd::zBufferFormatFlag;
    // Contains the wanted flag plus one more bit. Such a format must not be chosen, so the flags
    // have to match exactly and not merely contain the wanted one.
    constexpr std::uint32_t other = z | 0x1;
    const struct {
        std::vector<Format> offered;
        std::optional<Format> chosen;
    } cases[] = {
        {{{z, 24}, {z, 16}, {z, 32}}, Format {z, 16}},
        {{{z, 16}, {z, 16}}, Format {z, 16}},
        {{{z, 24}, {z, 32}}, Format {z, 32}},
        {{{other, 16}, {z, 24}}, Format {z, 24}},
        {{{other, 16}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Offered 24, 16 and 32 bits, the choice stops at 16. With 24 and 32 there is no 16, and
        // the last match, 32, is taken.
        EXPECT_EQ(GameWnd::chooseZBufferFormat(c.offered, z), c.chosen) << c.offered.size();
    }
}

TEST_F(GameWndTest, FullScreenRendersAt800By600WhateverTheScreen) {
    // Larger than 800 by 600, so that the two modes give different sizes.
    host.client = {0, 0, 1280, 1024};
    host.onScreen = {0, 0, 1280, 1024};
    for (const bool fullScreen : {true, false}) {
        auto wnd = window();
        wnd->setFullScreen(fullScreen);
        wnd->createBuffers();
        if (fullScreen) {
            EXPECT_EQ(wnd->renderWidth(), 800);
            EXPECT_EQ(wnd->renderHeight(), 600);
            EXPECT_EQ(wnd->screenRect(), (GameWindowHost::Rect {0, 0, 800, 600}));
            EXPECT_EQ(wnd->viewportRect(), (GameWindowHost::Rect {0, 0, 800, 600}));
        } else {
            EXPECT_EQ(wnd->renderWidth(), 1280);
            EXPECT_EQ(wnd->screenRect(), host.onScreen);
        }
        EXPECT_NE(wnd->frameRateText().find("x16)"), std::string::npos) << "the depth the game was made for";
    }
}

TEST_F(GameWndTest, SetUpFailuresNameTheirStep) {
    // The rows also fix the order of the checks. Depth 4 without a context still fails on the
    // depth, while depth 16 passes that check and fails on the missing context. The format 0x1 has
    // 16 bits but not the wanted flag, so it fails like an empty list.
    const struct {
        int depth;
        bool context;
        std::vector<GameWnd::DepthFormat> formats;
        std::function<void(GameWnd&)> step;
        std::string text;
    } cases[] = {
        {8, true, {{GameWnd::zBufferFormatFlag, 16}}, [](GameWnd& w) { w.create3DDevice(); }, "Invalid move"},
        {4, false, {}, [](GameWnd& w) { w.create3DDevice(); }, "Invalid move"},
        {16, false, {}, [](GameWnd& w) { w.create3DDevice(); }, "Couldn't create the D3DDevice"},
        {24, false, {}, [](GameWnd& w) { w.OnInitialUpdate(); }, "Could not create DirectDraw"},
        {24,
         true,
         {},
         [](GameWnd& w) { w.createDirect3D(); },
         "Device doesn't support requested zbuffer format"},
        {24,
         true,
         {{0x1, 16}},
         [](GameWnd& w) { w.createDirect3D(); },
         "Device doesn't support requested zbuffer format"},
        {24, true, {}, [](GameWnd& w) { w.initDeviceObjects(); }, "d3dDevice or ViewPost is NULL"},
    };
    for (const auto& c : cases) {
        host.depth = c.depth;
        host.context = c.context;
        auto wnd = window();
        wnd->setOfferedDepthFormats(c.formats);
        const std::string text = failureOf([&] { c.step(*wnd); });
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text << " / " << text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(text.rfind("Error at GameWnd/", 0), 0U) << text;
        EXPECT_FALSE(wnd->isInitialised());
    }
}

TEST_F(GameWndTest, LightSlotsKeepTheirLightAndRefuseSlotsOutsideTheThirtyTwo) {
    auto wnd = window();
    // With false the light is directional and the vector is a direction: (0, 0, 2) has length 2
    // and becomes (0, 0, 1).
    wnd->addLight(3, "Lamp", Vec3d(0, 0, 2), Vec3d(1, 0.5, 0.25), false, 10.0);
    const Light* lamp = wnd->light(3);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->name(), "Lamp");
    EXPECT_EQ(lamp->description().type, platform::gfx::LightType::Directional);
    EXPECT_FLOAT_EQ(lamp->description().direction.z, 1.0f) << "a direction is normalised";

    // A busy slot keeps its light and takes the update with the range of 48.
    wnd->addLight(3, "Other", Vec3d(4, 5, 6), Vec3d(0, 1, 0), true, 10.0);
    EXPECT_EQ(wnd->light(3), lamp);
    EXPECT_EQ(lamp->name(), "Lamp");
    EXPECT_EQ(lamp->description().type, platform::gfx::LightType::Point);
    // The call passed a range of 10, which an update of a busy slot does not use.
    EXPECT_FLOAT_EQ(lamp->description().range, 48.0f);
    EXPECT_FLOAT_EQ(lamp->description().position.y, 5.0f);

    wnd->toggleColor(3, Vec3d(0, 0, 1));
    EXPECT_FLOAT_EQ(lamp->description().color.b, 1.0f);
    EXPECT_FLOAT_EQ(lamp->description().color.g, 0.0f);

    // Valid slots run from 0 to 31, so 32 is the first one beyond the end and -1 lies just before
    // the start.
    for (const int slot : {40, 32, -1}) {
        wnd->addLight(slot, "Far", Vec3d(1, 0, 0), Vec3d(1, 1, 1), false, 48.0);
        wnd->setLight(slot, Vec3d(1, 0, 0), Vec3d(1, 1, 1), false, 48.0);
        wnd->toggleColor(slot, Vec3d(1, 1, 1));
        EXPECT_EQ(wnd->light(slot), nullptr);
        EXPECT_NE(run.errors().find("Light ID doesn't exist or > MAX_LIGHT ! " + std::to_string(slot)),
                  std::string::npos)
            << slot;
    }
    // A free slot is not made by a colour change.
    wnd->toggleColor(5, Vec3d(1, 1, 1));
    EXPECT_EQ(wnd->light(5), nullptr);
}

TEST_F(GameWndTest, TheFrameRateShowsOnlyAfterHalfASecondOfFrames) {
    auto wnd = window();
    double now = 100.0;
    // The clock reads the local variable by reference, so adding to it moves the window's time, in
    // seconds.
    wnd->setFrameClock([&now] { return now; });
    // These frames fall at 100.00 to about 100.50. The first only opens the measurement, and half
    // a second after it the text still shows zero.
    for (int frame = 0; frame <= 10; ++frame) {
        wnd->endFrame(true);
        EXPECT_EQ(wnd->frameRateText().substr(0, 11), "   0.00 fps") << frame;
        now += 0.05;
    }
    // The eleventh frame after the first, 0.55 s on: 11 frames in 0.55 s.
    wnd->endFrame(true);
    EXPECT_NEAR(wnd->framesPerSecond(), 20.0, 1e-9);
    EXPECT_EQ(wnd->frameRateText().substr(0, 11), "  20.00 fps");
    // Far into a long run the clock keeps its resolution.
    now = 1.0e9;
    // This frame closes the huge interval since the last measurement, so the next one covers a
    // single frame in 0.6 s. In single precision, 0.6 would vanish beside a billion.
    wnd->endFrame(true);
    now += 0.6;
    wnd->endFrame(true);
    EXPECT_NEAR(wnd->framesPerSecond(), 1.0 / 0.6, 1e-6);
    EXPECT_EQ(GameWnd::frameRateLine(62.5, 800, 600, 16, true, 1234),
              "  62.50 fps (800x600x16)  HW polys=1234");
}

TEST_F(GameWndTest, KeysReachTheKeyTableAndTheHandlerExceptAltAlone) {
    auto wnd = window();
    std::vector<int> handled;
    wnd->setKeyHandler([&](int key) { handled.push_back(key); });
    wnd->onKeyDown(0x26, false);
    // Alt alone is entered in the key table but not handed on, so the handler's list keeps its one
    // key.
    wnd->onKeyDown(GameWnd::virtualKeyAlt, false);
    EXPECT_EQ(handled, std::vector<int> {0x26});
    EXPECT_TRUE(wnd->keys().isDown(0x26));
    EXPECT_TRUE(wnd->keys().isDown(GameWnd::virtualKeyAlt));
    wnd->onKeyUp(0x26);
    EXPECT_FALSE(wnd->keys().isDown(0x26));
    // Unlike the down state, the toggled state outlasts the release.
    EXPECT_TRUE(wnd->keys().isToggled(0x26));
    wnd->onFocusLost();
    EXPECT_FALSE(wnd->keys().isDown(GameWnd::virtualKeyAlt)) << "a lost focus releases every key";
    wnd->postKeyDown(0x78);
    EXPECT_EQ(host.posted, std::vector<int> {0x78}) << "posted keys come back through the window system";
}

TEST_F(GameWndTest, MouseMovesPassOnlyWhenTheCountdownRunsOut) {
    auto wnd = window();
    std::vector<bool> taken;
    for (int message = 0; message < 16; ++message) {
        taken.push_back(wnd->onMouseMove(10, 10));
    }
    // 5 at first, then 10 between two moves taken; other messages count too.
    std::vector<bool> expected(16, false);
    expected[4] = true;
    expected[14] = true;
    EXPECT_EQ(taken, expected);
    // The last move of the loop was the first of the next ten messages, and these nine fill up the
    // rest, so the following move is taken.
    for (int message = 0; message < 9; ++message) {
        wnd->onKeyUp(0x41);
    }
    EXPECT_TRUE(wnd->onMouseMove(10, 10));
}

TEST_F(GameWndTest, AnErrorInAHandlerShowsTheWindowErrorBoxAndEndsTheGame) {
    auto wnd = window();
    wnd->setKeyHandler([](int) { throw Exception("the key broke", 7); });
    // The error must not leave onKeyDown: the window catches it, shows the box and asks for the
    // end of the game.
    wnd->onKeyDown(0x41, false);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].first, "the key broke\nYou Might Want To Restart Your Computer");
    EXPECT_EQ(host.boxes[0].second, "Window Error");
    EXPECT_NE(run.errors().find("Window Error:the key broke"), std::string::npos);
    // Any other error is logged with the game's state, and shows no box.
    wnd->setKeyHandler([](int) { throw std::runtime_error("odd"); });
    wnd->onKeyDown(0x42, false);
    EXPECT_EQ(host.boxes.size(), 1U);
    EXPECT_NE(run.errors().find("VGGame General Exception:\n"), std::string::npos);

    // The window refers to the game, which is destroyed in the coming pass, so the window has to
    // go first.
    wnd.reset();
    run.pass();
    EXPECT_EQ(run.game(), nullptr) << "ExitGameEv was posted to the root for its next tick";
    // Two errors asked for the end, yet the game is ended once.
    EXPECT_EQ(run.owner->gamesEnded(), 1);
}

TEST_F(GameWndTest, ClosingTheWindowEndsTheGame) {
    auto wnd = window();
    wnd->onClose();
    wnd.reset();
    run.pass();
    EXPECT_EQ(run.game(), nullptr);
}

// The modes form a cycle of three: 0x20, then 0x60, which keeps 0x20 and adds 0x40, then none. The
// fourth press is there to show that the cycle starts again.
TEST_F(GameWndTest, GridsGoNoneFloorBothNone) {
    auto wnd = window();
    std::vector<std::uint32_t> seen;
    for (int press = 0; press < 4; ++press) {
        wnd->nextGridMode();
        seen.push_back(wnd->gridFlags());
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t> {0x20, 0x60, 0, 0x20}));
}

} // namespace
