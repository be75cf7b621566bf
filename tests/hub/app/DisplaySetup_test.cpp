/*
 * Checks how DisplaySetup chooses its devices, records them in DeviceDriver.txt and reports
 * failures, without using GL. The fixture supplies the folder, an error-text function, a device
 * list and a context, and counts how often the list is asked for. Set-ups made from one fixture
 * share its folder, so a second one acts as a later run that finds the file of the first. The
 * tests follow the steps from enumeration through context and primary surface to release.
 */
#include "hub/app/DisplaySetup.h"

#include "core/settings/Exception.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using platform::gfx::DeviceInfo;

namespace {

constexpr const char* hardwareGuid = "{11111111-2222-3333-4444-555555555555}";
constexpr const char* softwareGuid = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

class AlwaysCurrent : public platform::gfx::GlContext {
public:
    bool makeCurrent() override { return true; }
};

// Fills each group of values with its own number, so that a dump line taken from the wrong group
// shows up: 7 for the driver, 3 for the device. The list lengths, 49 and 18, decide how many lines
// the dump has.
DeviceInfo device(const char* guid, bool hardware) {
    DeviceInfo info;
    info.guid = guid;
    info.hardware = hardware;
    info.driverCaps.assign(49, 7);
    info.deviceCaps.assign(18, 3);
    info.guardBand = {-1.5f, -2, 2, 1.5f, 0};
    info.deviceCaps2 = {0, 1, 9};
    info.maxTextureBlendStages = 2;
    info.maxSimultaneousTextures = 2;
    return info;
}

// The functions handed to a DisplaySetup point back to this object, so it must stay in place for
// as long as the set-up is used.
struct Fixture {
    testsupport::TempDir dir;
    AlwaysCurrent context;
    int enumerations {0};
    bool enumerationFails {false};

    DisplaySetup make(bool withContext = true) {
        // The error text ends in a space because it is put directly before the message, as in
        // "E_FAIL Could not create DirectDraw".
        return DisplaySetup(
            dir.path().string(),
            [](std::int32_t code) { return code == DisplaySetup::genericFailure ? "E_FAIL " : "?"; },
            [this]() -> std::optional<std::vector<DeviceInfo>> {
                ++enumerations;
                if (enumerationFails) {
                    // No value means that the enumeration itself failed, which is different from
                    // an empty list.
                    return std::nullopt;
                }
                return std::vector<DeviceInfo> {device(hardwareGuid, true), device(softwareGuid, false)};
            },
            [this, withContext]() -> platform::gfx::GlContext* { return withContext ? &context : nullptr; });
    }
    // Reads the file anew at each call, so texts taken before and after a step can be compared.
    std::string driverFile() const { return testsupport::readFile(dir.path() / "DeviceDriver.txt"); }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(DisplaySetup, FirstRunDumpsEveryDeviceThenWritesTheChoiceOnce) {
    Fixture f;
    DisplaySetup first = f.make();
    first.enumerateDevices();
    EXPECT_EQ(first.hardwareDevice(), hardwareGuid);
    EXPECT_EQ(first.softwareDevice(), softwareGuid);

    const std::vector<std::string> l = lines(f.driverFile());
    // Heading, driver start, 49 driver values, driver end, device start, 18 device values, 5 guard
    // band values, 3 further capabilities, 2 texture limits and device end make 82 lines. Two
    // devices and the 3 lines of the choice give 167.
    const std::size_t dumpLines = 1 + 1 + 49 + 1 + 1 + 18 + 5 + 3 + 2 + 1;
    ASSERT_EQ(l.size(), 2 * dumpLines + 3);
    // Conversion stops at the first #. The starting number is left open; what is checked is that
    // the second device gets the next one.
    const int number = std::stoi(l[0]);
    EXPECT_EQ(l[0],
              std::to_string(number) + "###############################################################");
    EXPECT_EQ(l[dumpLines],
              std::to_string(number + 1) + "###############################################################");
    EXPECT_EQ(l[1], "---- The Driver Description START-----");
    EXPECT_EQ(l[2], "dwSize = 7");
    EXPECT_EQ(l[50], "dwNLVBFXCaps = 7");
    EXPECT_EQ(l[51], "---- The Driver Description END-----");
    EXPECT_EQ(l[52], "---- The Device Description START-----");
    EXPECT_EQ(l[53], "dwFlags = 3");
    EXPECT_EQ(l[71], "dvGuardBandLeft = -1.5");
    EXPECT_EQ(l[75], "dvExtentsAdjust = 0");
    EXPECT_EQ(l[78], "dwTextureOpCaps = 9");
    EXPECT_EQ(l[79], "wMaxTextureBlendStages = 2");
    EXPECT_EQ(l[80], "wMaxSimultaneousTextures = 2");
    EXPECT_EQ(l[81], "---- The Device Description END-----");
    // The choice follows both dumps, at index 164, which is 2 * 82.
    EXPECT_EQ(l[2 * dumpLines], "[SystemDeviceGUIDs]");
    EXPECT_EQ(l[2 * dumpLines + 1], std::string("HardwareGUID=") + hardwareGuid);
    EXPECT_EQ(l[2 * dumpLines + 2], std::string("SoftwareGUID=") + softwareGuid);

    const std::string written = f.driverFile();
    DisplaySetup second = f.make();
    second.enumerateDevices();
    EXPECT_EQ(f.enumerations, 1) << "the second run only reads";
    EXPECT_EQ(second.hardwareDevice(), hardwareGuid);
    EXPECT_EQ(second.softwareDevice(), softwareGuid);
    EXPECT_EQ(f.driverFile(), written);
}

TEST(DisplaySetup, FileWithoutTheSectionGivesNoDevicesAndStaysAsItIs) {
    Fixture f;
    // The key stands in a different section, so it must not be picked up, and the file's presence
    // alone keeps the devices from being listed.
    testsupport::writeFile(f.dir.path() / "DeviceDriver.txt", "0####\n[Other]\nHardwareGUID=x\n");
    DisplaySetup setup = f.make();
    setup.enumerateDevices();
    EXPECT_EQ(setup.hardwareDevice(), "");
    EXPECT_EQ(setup.softwareDevice(), "");
    EXPECT_EQ(f.enumerations, 0);
    EXPECT_EQ(f.driverFile(), "0####\n[Other]\nHardwareGUID=x\n");
}

TEST(DisplaySetup, FailedEnumerationLeavesNoFileAndThrowsTheSettingsText) {
    Fixture f;
    f.enumerationFails = true;
    DisplaySetup setup = f.make();
    try {
        setup.enumerateDevices();
        // Records the failure and returns from the test, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.text(),
                  "Could not read the DirectX settings \nCheck your Screen card driver. \nCheck that "
                  "DirectX is installed properly (use dxdiag.exe)  \nor change your DirectX settings not "
                  "to use hardware Acceleration.");
    }
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "DeviceDriver.txt"));
    // The log is read from the working folder, not from the fixture's folder. The search looks for
    // a part of the text, since the log may hold other entries.
    EXPECT_NE(
        testsupport::readFile("ErrorLog.txt")
            .find("in CQuorvanaApp::enumerateDevices() D3DEnum_EnumerateDevices( App_ConfirmDevice ) failed"),
        std::string::npos);
}

TEST(DisplaySetup, CooperativeLevelFollowsTheFlags) {
    Fixture f;
    DisplaySetup setup = f.make();
    // 0x13 is 0x10 + 2 + 1 and gives the full screen levels without the FPU level that 2 brings by
    // itself; 0x10 by itself leaves the plain normal level.
    const struct {
        std::uint32_t flags;
        std::uint32_t level;
    } cases[] = {
        {2, DisplaySetup::levelNormal | DisplaySetup::levelFpuSetup},
        {0x13, DisplaySetup::levelExclusive | DisplaySetup::levelFullScreen | DisplaySetup::levelAllowReboot},
        {0x10, DisplaySetup::levelNormal},
    };
    // One set-up serves the three cases, so each call must replace the level of the one before:
    // the last goes back from exclusive to normal.
    for (const auto& c : cases) {
        setup.createDirectDraw(c.flags);
        EXPECT_EQ(setup.cooperativeLevel(), c.level) << c.flags;
    }
    EXPECT_EQ(setup.context(), &f.context);
}

TEST(DisplaySetup, WithoutAContextTheLocatedErrorsAreThrown) {
    Fixture f;
    DisplaySetup setup = f.make(false);
    try {
        setup.createDirectDraw(2);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.text(), "Error at Quorvana/637:E_FAIL Could not create DirectDraw");
        EXPECT_EQ(e.code(), DisplaySetup::genericFailure);
    }
    // Called although the step before it failed: it must report its own place and text rather than
    // rely on a context.
    try {
        setup.createPrimarySurface();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.text(),
            "Error at Quorvana/610:E_FAIL Can't create primary surface -or- Error: Out of video memory");
    }
}

TEST(DisplaySetup, ReinitRunsTheThreeStepsAndReleaseForgetsThem) {
    Fixture f;
    DisplaySetup setup = f.make();
    // Does enumeration, context and surface in one call, so the devices are known here without
    // calling enumerateDevices first.
    setup.reinitDirectDraw();
    EXPECT_TRUE(setup.hasPrimarySurface());
    EXPECT_EQ(setup.hardwareDevice(), hardwareGuid);
    setup.releaseDirectDraw();
    EXPECT_FALSE(setup.hasPrimarySurface());
    EXPECT_EQ(setup.context(), nullptr);
    setup.releaseDirectDraw(); // twice is harmless
}

TEST(DisplaySetup, GuidTextsAreCheckedForTheirForm) {
    EXPECT_TRUE(DisplaySetup::isValidGuid(hardwareGuid));
    EXPECT_TRUE(DisplaySetup::isValidGuid("{6d3a4f1e-2c5b-4e7a-9f0d-1b8c3e5a7d20}"));
    // In turn: empty, braces alone, no braces, a digit that is not hexadecimal, and a last group
    // of 13 digits instead of 12.
    for (const char* bad :
         {"", "{}", "11111111-2222-3333-4444-555555555555", "{11111111-2222-3333-4444-55555555555G}",
          "{11111111-2222-3333-4444-5555555555555}"}) {
        EXPECT_FALSE(DisplaySetup::isValidGuid(bad)) << bad;
    }
}
