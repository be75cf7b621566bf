// Modules made from the registry with a hand-made context and no root controller: the skin
// values and the language come from the context alone.
#include "hub/modules/Activity.h"
#include "hub/modules/ModuleContext.h"
#include "hub/modules/ModuleRegistry.h"

#include "core/runtime/GlobalControl.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The smallest module that can be registered as "Album". Its createButtons passes the arguments on
// unchanged, which lets a test trigger the CreateButtonsEv path from outside.
class ProbeModule : public Activity {
public:
    explicit ProbeModule(const ModuleContext& context) : Activity(context) { m_moduleName = "Album"; }
    void createButtons(const std::string& prefix, const std::string& settingsFile, bool restore) override {
        sendCreateButtons(prefix, settingsFile, restore);
    }
};

class ActivityContextTest : public ::testing::Test {
protected:
    // Two skins are prepared: one with a module origin and one without that section. Of the three
    // numbers in ZERO_CORD the tests look at the first two, x = 120 and y = 45.
    ActivityContextTest() {
        registry.add("Album",
                     [](const ModuleContext& context) { return std::make_unique<ProbeModule>(context); });
        testsupport::writeFile(dir.path() / "skin.ini", "[SCREEN]\nMain=Main.bmp\n"
                                                        "[MODULE_BUTTONSINFO]\nZERO_CORD=120,45,7\n");
        testsupport::writeFile(dir.path() / "other.ini", "[SCREEN]\nMain=Main.bmp\n");
    }

    testsupport::TempDir dir;
    ModuleRegistry registry;
};

TEST_F(ActivityContextTest, SkinOriginAndLanguagePrefixComeFromTheContext) {
    // Stops the test if a root controller is left over, because the values below could then come
    // from it and not from the context.
    ASSERT_EQ(GlobalControl::current(), nullptr) << "these modules are made without a root controller";
    struct Case {
        std::string skinFile;
        std::string language;
        int x;
        int y;
        std::string prefix;
    };
    const std::string skin = dir.file("skin.ini");
    // The language is compared without regard to case, and only Hebrew gives the prefix "h_". An
    // empty path, a missing section and a missing file all lead to the origin (0, 0) instead of an
    // error, and the prefix does not depend on the skin.
    const Case cases[] = {
        {skin, "English", 120, 45, ""},
        {skin, "HEBREW", 120, 45, "h_"},
        {skin, "hebrew", 120, 45, "h_"},
        {"", "Hebrew", 0, 0, "h_"},
        {dir.file("other.ini"), "English", 0, 0, ""},   // no MODULE_BUTTONSINFO section
        {dir.file("missing.ini"), "English", 0, 0, ""}, // no such file
    };
    for (const Case& c : cases) {
        ModuleContext context;
        context.skinFile = c.skinFile;
        context.language = c.language;
        const auto module = registry.create("album", context);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->buttonOriginX(), c.x) << c.skinFile << " " << c.language;
        EXPECT_EQ(module->buttonOriginY(), c.y) << c.skinFile << " " << c.language;
        EXPECT_EQ(module->languagePrefix(), c.prefix) << c.skinFile << " " << c.language;
        EXPECT_EQ(module->context().skinFile, c.skinFile);
    }
}

TEST_F(ActivityContextTest, ContextTextsReachTheModuleAndItsEventsGoNowhereWithoutARoot) {
    ModuleContext context;
    context.skinFile = dir.file("skin.ini");
    // Knows a single id and answers an empty text for others, so the two checks below tell a real
    // lookup from a fixed answer.
    context.getText = [](const std::string& id) {
        return id == "WUBSNAME" ? std::string("Dedu") : std::string();
    };
    const auto module = registry.create("Album", context);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->context().text("WUBSNAME"), "Dedu");
    EXPECT_EQ(module->context().text("OTHER"), "");
    // A default context has no getText set, so text() must test for that before calling it.
    EXPECT_EQ(ModuleContext().text("WUBSNAME"), "") << "no lookup, no text";
    // No root to send CreateButtonsEv to: the module makes no buttons and does not fail.
    EXPECT_NO_THROW(module->createButtons("Main", dir.file("Album/Album.ini"), false));
}

} // namespace
