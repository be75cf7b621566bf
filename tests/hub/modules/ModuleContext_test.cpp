// The context the main frame builds from the root controller: the profile's skin file and
// starter module, the language, the text table and the root that receives module events.
#include "hub/modules/Activity.h"
#include "hub/modules/ModuleContext.h"

#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the GUI event target, which receives CreateButtonsEv from the root.
class GuiTargetDouble : public EventTarget {
public:
    // Registers under the name "GUIEventTarget" with the root as parent, taking the place of the
    // real target below the root.
    explicit GuiTargetDouble(EventTarget* parent) : EventTarget(parent, "GUIEventTarget") {}
    void execEvent(Event& event) override {
        // The base class handles the event first, then the id is checked. Only a matching id makes
        // the cast to CreateButtonsEv valid.
        EventTarget::execEvent(event);
        if (event.getId() == CreateButtonsEv::id) {
            settingsFiles.push_back(static_cast<CreateButtonsEv&>(event).settingsFile);
        }
    }
    std::vector<std::string> settingsFiles;
};

// Opens the sending of button events to the tests: the call goes from the module through its
// context's root to the target double.
class ButtonModule : public Activity {
public:
    using Activity::Activity;
    void createButtons(const std::string& prefix, const std::string& settingsFile, bool restore) override {
        sendCreateButtons(prefix, settingsFile, restore);
    }
};

class ModuleContextFromRootTest : public ::testing::Test {
protected:
    // The variable has to be set before the root is built, so that the root finds the temporary
    // folder as its configuration home from the start.
    ModuleContextFromRootTest() {
        ::setenv("DEDU_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        GlobalControlComponents components;
        components.guiEventTarget = [this](GlobalControl& owner) {
            auto target = std::make_unique<GuiTargetDouble>(&owner);
            // The root takes ownership of the double; gui only points at it and is valid as long
            // as the root lives.
            gui = target.get();
            return target;
        };
        root = std::make_unique<GlobalControl>(nullptr, components);
    }
    ~ModuleContextFromRootTest() override {
        // The root is destroyed by hand while the variable is still set. Left to the member
        // destruction, it would go only after unsetenv had run.
        root.reset();
        ::unsetenv("DEDU_CONFIG_HOME");
    }

    // Declared before the root, so the folder is removed after it.
    testsupport::TempDir dir;
    GuiTargetDouble* gui {nullptr};
    std::unique_ptr<GlobalControl> root;
};

TEST_F(ModuleContextFromRootTest, TakesTheProfileValuesLanguageAndRoot) {
    ModuleContext context = ModuleContext::fromRoot(*root);
    EXPECT_EQ(context.skinFile, "");
    EXPECT_EQ(context.starterModule, "Album") << "a profile without starterModule starts the album";
    EXPECT_FALSE(context.isHebrew());

    const std::string skin = dir.file("skin.ini");
    testsupport::writeFile(skin, "[MODULE_BUTTONSINFO]\nZERO_CORD=30,40,0\n");
    root->writeProfileString("InstallUS", "SkinFullFileName", skin);
    root->writeProfileString("InstallUS", "starterModule", "Site");
    root->setLanguage("Hebrew");
    // The context is built again after the profile and the language have changed, and this second
    // one must carry the new values. The first showed the defaults of an empty profile.
    context = ModuleContext::fromRoot(*root);
    EXPECT_EQ(context.skinFile, skin);
    EXPECT_EQ(context.starterModule, "Site");
    EXPECT_EQ(context.language, "Hebrew");
    EXPECT_TRUE(context.isHebrew());
    EXPECT_EQ(context.root, root.get());
    ASSERT_TRUE(context.getText);

    // A module made with it reads the same skin and sends its events to that root.
    ButtonModule module(context);
    EXPECT_EQ(module.buttonOriginX(), 30);
    EXPECT_EQ(module.buttonOriginY(), 40);
    EXPECT_EQ(module.languagePrefix(), "h_");
    ASSERT_NE(gui, nullptr);
    module.createButtons("Main", "Album.ini", false);
    // The file name has passed from the module to the root and on to the double. Exactly one entry
    // also shows that the event arrived once.
    EXPECT_EQ(gui->settingsFiles, (std::vector<std::string> {"Album.ini"}));
}

TEST_F(ModuleContextFromRootTest, AModuleReadsItsContextNotTheRootsProfile) {
    // The root and the context get different values on purpose: origin (1, 2) and Hebrew against
    // (5, 6) and English. Whichever source the module reads is then plain from the numbers and the
    // prefix.
    root->writeProfileString("InstallUS", "SkinFullFileName", dir.file("root-skin.ini"));
    testsupport::writeFile(dir.path() / "root-skin.ini", "[MODULE_BUTTONSINFO]\nZERO_CORD=1,2,0\n");
    root->setLanguage("HEBREW");
    testsupport::writeFile(dir.path() / "own-skin.ini", "[MODULE_BUTTONSINFO]\nZERO_CORD=5,6,0\n");
    ModuleContext context;
    context.skinFile = dir.file("own-skin.ini");
    context.language = "English";
    ButtonModule module(context);
    EXPECT_EQ(module.buttonOriginX(), 5);
    EXPECT_EQ(module.buttonOriginY(), 6);
    EXPECT_EQ(module.languagePrefix(), "");
    module.createButtons("Main", "Album.ini", false);
    // The root and its double are alive and would note the event, so an empty list means that the
    // module did not look for a root elsewhere.
    EXPECT_TRUE(gui->settingsFiles.empty()) << "a context without a root sends to no root";
}

} // namespace
