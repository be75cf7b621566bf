// A device GUID's text as the bytes a game event carries.
#include "hub/app/DeviceGuidBytes.h"

#include <gtest/gtest.h>

namespace {

// 6D3A4F1E is stored as 1E 4F 3A 6D, 2C5B as 5B 2C and 4E7A as 7A 4E; the last two groups keep
// their written order.
TEST(DeviceGuidBytes, TheFirstThreeGroupsAreStoredLeastSignificantFirst) {
    const std::array<std::uint8_t, 16> expected {0x1E, 0x4F, 0x3A, 0x6D, 0x5B, 0x2C, 0x7A, 0x4E,
                                                 0x9F, 0x0D, 0x1B, 0x8C, 0x3E, 0x5A, 0x7D, 0x20};
    EXPECT_EQ(deviceGuidBytes("{6D3A4F1E-2C5B-4E7A-9F0D-1B8C3E5A7D20}"), expected);
    EXPECT_EQ(deviceGuidBytes("{6d3a4f1e-2c5b-4e7a-9f0d-1b8c3e5a7d20}"), expected) << "either case";
}

TEST(DeviceGuidBytes, TextThatIsNoGuidGivesZeros) {
    const std::array<std::uint8_t, 16> zero {};
    // In turn: empty, braces alone, no braces, a digit that is not hexadecimal, a wrong separator,
    // and a character after the closing brace.
    for (const char* text :
         {"", "{}", "6D3A4F1E-2C5B-4E7A-9F0D-1B8C3E5A7D20", "{6D3A4F1E-2C5B-4E7A-9F0D-1B8C3E5A7D2G}",
          "{6D3A4F1E+2C5B-4E7A-9F0D-1B8C3E5A7D20}", "{6D3A4F1E-2C5B-4E7A-9F0D-1B8C3E5A7D20}x"}) {
        EXPECT_EQ(deviceGuidBytes(text), zero) << text;
    }
}

} // namespace
