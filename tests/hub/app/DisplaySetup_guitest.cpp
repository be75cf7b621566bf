// Device choice against the real GL context of the process.

#include "hub/app/DisplaySetup.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(DisplaySetupGl, ChoosesDevicesFromWhatGlReports) {
    const testsupport::TempDir dir;
    // With the folder as its one argument, the set-up uses its own device list and context instead
    // of a test's replacements.
    DisplaySetup setup(dir.path().string());
    setup.enumerateDevices();
    setup.createDirectDraw(2);
    setup.createPrimarySurface();
    EXPECT_TRUE(DisplaySetup::isValidGuid(setup.hardwareDevice()));
    EXPECT_EQ(setup.softwareDevice(), platform::gfx::softwareDeviceGuid);
    const std::string dump = testsupport::readFile(dir.path() / "DeviceDriver.txt");
    EXPECT_NE(dump.find("dwMaxTextureWidth = "), std::string::npos);
    // The line end in the search text makes it match a value of exactly 0.
    EXPECT_EQ(dump.find("dwMaxTextureWidth = 0\n"), std::string::npos) << "GL's texture limit is filled in";
}
