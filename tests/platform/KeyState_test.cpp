#include "platform/KeyState.h"

#include <gtest/gtest.h>

namespace {

using platform::input::KeyTable;

TEST(KeyTable, DownStateAndToggleBitAsTheWindowSystemKeepsThem) {
    KeyTable keys;
    constexpr int tab = 0x09;
    EXPECT_EQ(keys.getKeyState(tab), 0);
    keys.keyDown(tab);
    EXPECT_TRUE(keys.isDown(tab));
    EXPECT_TRUE(keys.isToggled(tab));
    // An auto-repeat keeps the toggle; a release keeps it too.
    keys.keyDown(tab, true);
    EXPECT_TRUE(keys.isToggled(tab));
    keys.keyUp(tab);
    EXPECT_FALSE(keys.isDown(tab));
    EXPECT_TRUE(keys.isToggled(tab));
    keys.keyDown(tab);
    EXPECT_FALSE(keys.isToggled(tab)) << "the second press flips it back";
    // A lost focus releases every key and leaves the toggles.
    keys.keyDown(0x20);
    keys.releaseAll();
    EXPECT_FALSE(keys.isDown(tab));
    EXPECT_FALSE(keys.isDown(0x20));
    EXPECT_TRUE(keys.isToggled(0x20));
    // Codes outside the table are never down.
    keys.keyDown(0);
    keys.keyDown(300);
    EXPECT_EQ(keys.getKeyState(300), 0);
    EXPECT_EQ(keys.getKeyState(-1), 0);
}

} // namespace
