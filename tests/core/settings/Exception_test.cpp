/*
 * Pins down what an Exception carries, a text of limited length and a code, and how the helper
 * functions compose that text. Expected strings are exact, so a changed order or separator shows
 * up here. The system and DirectX variants treat the code differently: the first leaves it at 0,
 * the second keeps it.
 */
#include "core/settings/DxErrorText.h"
#include "core/settings/Exception.h"

#include <gtest/gtest.h>

TEST(Exception, MessageKeepsAtMost1023Characters) {
    const std::string message(2000, 'm');
    const Exception e(message);
    EXPECT_EQ(e.text(), std::string(1023, 'm'));
    EXPECT_EQ(e.code(), 0);

    // A cut inside a UTF-8 letter drops the whole letter rather than leaving half of it.
    const std::string hebrew = std::string(1022, 'a') + "\xd7\xa9";
    // The input is 1024 bytes; keeping 1023 would leave a lone \xd7, so the result ends after
    // 1022.
    EXPECT_EQ(Exception(hebrew).text(), std::string(1022, 'a'));
}

TEST(Exception, ThrownByValueCaughtByReference) {
    try {
        throw Exception("broken", 5);
    } catch (const Exception& e) {
        EXPECT_EQ(e.text(), "broken");
        EXPECT_EQ(e.code(), 5);
    }
}

TEST(Exception, SystemCodeTextThenName) {
    EXPECT_EQ(Exception::fromSystemCode("open", 2).text(), "No such file or directory : open");
    EXPECT_EQ(Exception::fromSystemCode("x", 99999).text(), "Unknown error, code = 0x1869f : x");
    EXPECT_EQ(Exception::fromSystemCode("x", 2).code(), 0);

    const Exception longName = Exception::fromSystemCode(std::string(3000, 'n'), 2);
    EXPECT_EQ(longName.text().size(), Exception::maxText);
    // The message stands first, so the cut takes characters from the end of the name.
    EXPECT_EQ(longName.text().rfind("No such file or directory : nnn", 0), 0u);
}

TEST(Exception, LocatedErrorText) {
    EXPECT_EQ(locatedError("/src/hub/QuorvanaApp.cpp", 637, "Could not create DirectDraw"),
              "Error at QuorvanaApp/637:Could not create DirectDraw");
    EXPECT_EQ(locatedError("3dIMView", 12, "x"), "Error at 3dIMView/12:x");

    const Exception dx =
        locatedDxError("hub\\QuorvanaApp.cpp", 637, 0x887601C2u, "Could not create DirectDraw");
    EXPECT_EQ(dx.text(), "Error at QuorvanaApp/637:DDERR_SURFACELOSTCould not create DirectDraw");
    // Cast to unsigned because this code has its top bit set.
    EXPECT_EQ(static_cast<std::uint32_t>(dx.code()), 0x887601C2u);
}
