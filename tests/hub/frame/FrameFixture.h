#pragma once
// What the main frame's display tests share: a root whose GUI slot is a double of the GUI event
// target, a registry of test modules, the frame made on a skin, and a copy of the demo skin.
// Header only: the demo skin's folder is known to the test programs' own sources.

#include "hub/frame/CMainFrame.h"
#include "hub/frame/SkinButton.h"
#include "hub/modules/ModuleRegistry.h"

#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

// Stands in for the GUI event target: creates module buttons as the real one does and notes
// every event it sees; what else an event does is the test's (`also`).
class GuiTargetDouble : public EventTarget {
public:
    explicit GuiTargetDouble(EventTarget* parent) : EventTarget(parent, "GUIEventTarget") {}

    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        ids.push_back(event.getId());
        if (event.getId() == CreateButtonsEv::id && frame != nullptr) {
            auto& create = static_cast<CreateButtonsEv&>(event);
            for (SkinButton* button :
                 frame->createButtons(create.layoutPrefix, create.settingsFile, create.restore != 0)) {
                create.buttons.push_back(button);
            }
        } else if (event.getId() == ButtonPressedEv::id) {
            pressed.push_back(static_cast<ButtonPressedEv&>(event).buttonName);
        } else if (event.getId() == LoadModuleEv::id) {
            loaded.push_back(static_cast<LoadModuleEv&>(event).moduleName);
        }
        if (also) {
            also(event);
        }
    }

    int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    CMainFrame* frame {nullptr};
    std::function<void(Event&)> also;
    std::vector<int> ids;
    std::vector<std::string> pressed;
    std::vector<std::string> loaded;
};

class TestModule : public Activity {
public:
    TestModule(const ModuleContext& context, std::string name) : Activity(context) {
        m_moduleName = std::move(name);
        ++made;
    }
    void createButtons(const std::string& prefix, const std::string& settingsFile, bool restore) override {
        sendCreateButtons(prefix, settingsFile, restore);
    }
    static inline int made = 0;
};

class FrameFixture : public ::testing::Test {
protected:
    explicit FrameFixture(const std::vector<std::string>& moduleNames = {"Album"}) {
        ::setenv("DEDU_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        GlobalControlComponents components;
        components.guiEventTarget = [this](GlobalControl& made) {
            auto target = std::make_unique<GuiTargetDouble>(&made);
            guiDouble = target.get();
            return target;
        };
        root = std::make_unique<GlobalControl>(nullptr, components);
        for (const std::string& name : moduleNames) {
            modules.add(name, [name](const ModuleContext& context) {
                return std::make_unique<TestModule>(context, name);
            });
        }
    }
    ~FrameFixture() override {
        if (frame != nullptr) {
            frame->Destroy();
            EXPECT_TRUE(testsupport::waitUntilPumping([this] { return !wxPendingDelete.Member(frame); }));
        }
        root.reset();
    }

    CMainFrame& makeFrame(const std::string& skinFile) {
        root->writeProfileString("InstallUS", "SkinFullFileName", skinFile);
        frame = new CMainFrame(ModuleContext::fromRoot(*root), nullptr, &modules);
        guiDouble->frame = frame;
        // The buttons of the module came before the frame was known to the double.
        frame->activateModuleSkin("Main", false);
        return *frame;
    }

    // The 800 × 600 layout of the demo skin, copied into the test's folder.
    std::string copyDemoSkin() {
        namespace fs = std::filesystem;
        const fs::path to = dir.path() / "Skin" / "MirabelQV600_800";
        fs::create_directories(to.parent_path());
        fs::copy(fs::path(DEDU_DEMO_SKIN) / "MirabelQV600_800", to, fs::copy_options::recursive);
        return (to / "skin.ini").string();
    }

    testsupport::TempDir dir;
    testsupport::MessageBoxAnswers answers {platform::MessageBoxResult::Ok};
    std::unique_ptr<GlobalControl> root;
    ModuleRegistry modules;
    CMainFrame* frame {nullptr};
    GuiTargetDouble* guiDouble {nullptr};
};

} // namespace frametest
