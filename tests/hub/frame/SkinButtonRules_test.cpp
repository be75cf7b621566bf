// The picture rules of skin buttons, the frame's report text and the module registry: the
// parts of the hub that need no display.
#include "hub/frame/CMainFrame.h"
#include "hub/frame/HoverBitmapButton.h"
#include "hub/frame/SkinPicture.h"
#include "hub/modules/ModuleRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using State = HoverBitmapButton::State;

// The rows follow the order in which the flags win: sticky first, then selected, then pushed, then
// hover, and only then enabled. A disabled button therefore shows its disabled picture only when
// no other flag is set; under the pointer it shows hover.
TEST(HoverBitmapButtonLook, PictureForEveryStateCombination) {
    const struct {
        bool sticky, selected, pushed, hover, enabled;
        State expected;
    } cases[] = {
        // sticky: selected or not, nothing else counts
        {true, true, false, false, true, State::pressedState},
        {true, true, false, true, true, State::pressedState},
        {true, false, false, true, true, State::normalState},
        {true, false, true, true, true, State::normalState},
        {true, false, false, false, false, State::normalState},
        // selected shows pressed unless hovered
        {false, true, false, false, true, State::pressedState},
        {false, true, false, true, true, State::hoverState},
        {false, true, false, false, false, State::pressedState},
        // pushed
        {false, false, true, true, true, State::pressedState},
        {false, false, true, false, false, State::pressedState},
        // idle
        {false, false, false, false, true, State::normalState},
        {false, false, false, false, false, State::disabledState},
        {false, false, false, true, true, State::hoverState},
        {false, false, false, true, false, State::hoverState},
    };
    for (const auto& c : cases) {
        HoverBitmapButton::Look look;
        look.sticky = c.sticky;
        look.selected = c.selected;
        look.pushed = c.pushed;
        look.hover = c.hover;
        look.enabled = c.enabled;
        EXPECT_EQ(HoverBitmapButton::stateFor(look), c.expected)
            << "sticky " << c.sticky << " selected " << c.selected << " pushed " << c.pushed << " hover "
            << c.hover << " enabled " << c.enabled;
    }
}

// Plays one flash from a fresh counter and collects what each tick draws. The picture of the
// stopping tick counts as well, since it stays on the button afterwards. The limit of 10 ticks
// keeps a flash that never stops from hanging the test.
std::vector<State> flashRun(bool selected) {
    int counter = 0;
    std::vector<State> drawn;
    for (int tick = 0; tick < 10; ++tick) {
        const auto step = HoverBitmapButton::flashTick(counter, selected);
        drawn.push_back(step.drawn);
        if (step.stop) {
            EXPECT_EQ(counter, 0) << "the counter starts again after a flash";
            return drawn;
        }
    }
    ADD_FAILURE() << "the flash never stops";
    return drawn;
}

TEST(HoverBitmapButtonFlash, UnselectedShowsHoverNormalTwiceSelectedEndsOnHover) {
    using enum HoverBitmapButton::State;
    // An unselected button stops at the fourth tick, on normal. A selected one needs a fifth tick,
    // so that the flash ends on hover.
    EXPECT_EQ(flashRun(false), (std::vector<State> {hoverState, normalState, hoverState, normalState}));
    EXPECT_EQ(flashRun(true),
              (std::vector<State> {hoverState, normalState, hoverState, normalState, hoverState}));
}

TEST(HoverBitmapButtonFlash, TwoButtonsFlashWithoutDisturbingEachOther) {
    // Each caller owns its counter and passes it in. After two ticks of the first, the second
    // still begins with hover; the first then goes on with its third tick, hover, and stops at its
    // fourth, while the second is only at its second.
    int first = 0;
    int second = 0;
    HoverBitmapButton::flashTick(first, false);
    HoverBitmapButton::flashTick(first, false);
    EXPECT_EQ(HoverBitmapButton::flashTick(second, false).drawn, State::hoverState);
    EXPECT_EQ(HoverBitmapButton::flashTick(first, false).drawn, State::hoverState);
    EXPECT_TRUE(HoverBitmapButton::flashTick(first, false).stop);
    EXPECT_FALSE(HoverBitmapButton::flashTick(second, false).stop);
}

TEST(MaskRegion, RunsCoverEveryPixelThatIsNotPureWhite) {
    platform::gfx::Image mask(5, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            mask.setArgb(x, y, 0xFFFFFFFF);
        }
    }
    mask.setArgb(1, 0, 0xFF000000);
    mask.setArgb(2, 0, 0xFFFEFFFF); // nearly white is inside: the tolerance is 0
    mask.setArgb(4, 0, 0xFF00FF00);
    mask.setArgb(0, 1, 0xFF000000);
    const auto runs = skin::regionRuns(mask, skin::KeyColour {}, 0);
    // Each run is one pixel high, and its right and bottom edges are exclusive. In row 0 the
    // pixels 1 and 2 join to {1, 0, 3, 1}, the white pixel 3 splits the row, and pixel 4 gives {4,
    // 0, 5, 1}.
    EXPECT_EQ(runs, (std::vector<IniFile::Rect> {{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 1, 2}}));
    // 250 + 10 would be 260, and a byte would wrap that to 4, so white would no longer match the
    // key. With the clamp white stays outside. The nearly white pixel now counts as key colour
    // too, which shortens the first run but leaves three.
    EXPECT_EQ(skin::regionRuns(mask, skin::KeyColour {250, 250, 250}, 10).size(), 3u)
        << "upper bounds clamp to 255";
    EXPECT_TRUE(skin::regionRuns(platform::gfx::Image(), skin::KeyColour {}, 0).empty());
}

TEST(MainFrameReport, CountLeavesOutTheInstallersOwnId) {
    // One is taken off the count but the result does not go below 0: 15 gives 14, while 1 and 0
    // both give 0. An empty label still leaves the space after the number.
    EXPECT_EQ(CMainFrame::reportTextFor(0, "Dedus"), "0 Dedus");
    EXPECT_EQ(CMainFrame::reportTextFor(1, "Dedus"), "0 Dedus");
    EXPECT_EQ(CMainFrame::reportTextFor(2, "Dedus"), "1 Dedus");
    EXPECT_EQ(CMainFrame::reportTextFor(15, ""), "14 ");
}

class NamedModule : public Activity {
public:
    NamedModule(const ModuleContext& context, std::string name) : Activity(context) {
        m_moduleName = std::move(name);
    }
};

TEST(ModuleRegistryNames, KnownNamesIgnoringCaseOnlyOnceRegistered) {
    ModuleRegistry registry;
    const ModuleContext context;
    // Must run before the add below: it shows that a name gives a module only after a maker has
    // been registered for it.
    EXPECT_EQ(registry.create("album", context), nullptr) << "an album not built yet is an unknown name";
    registry.add("Album",
                 [](const ModuleContext& made) { return std::make_unique<NamedModule>(made, "Album"); });
    for (const char* name : {"album", "ALBUM", "Album"}) {
        const auto module = registry.create(name, context);
        ASSERT_NE(module, nullptr) << name;
        EXPECT_EQ(module->moduleName(), "Album");
    }
    EXPECT_EQ(registry.create("Site", context), nullptr);
    // The maker passed here is a valid one, so it is the name that the registry refuses.
    EXPECT_THROW(
        registry.add("MpWar",
                     [](const ModuleContext& made) { return std::make_unique<NamedModule>(made, "MpWar"); }),
        std::invalid_argument);
    EXPECT_THROW(registry.add("Nothing", nullptr), std::invalid_argument);
    // Removal ignores case as well: the entry was added as "Album".
    registry.remove("ALBUM");
    EXPECT_FALSE(registry.has("Album"));
}

} // namespace
