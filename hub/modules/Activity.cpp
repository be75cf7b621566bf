#include "hub/modules/Activity.h"

#include "hub/frame/SkinFile.h"

#include "core/runtime/GlobalControl.h"
#include "core/events/HubEvents.h"
#include "platform/FileSystem.h"

Activity::Activity() : EventTarget(nullptr, "Activity") {
    GlobalControl* root = GlobalControl::current();
    if (root == nullptr) {
        return;
    }
    const std::string skinFile = root->getProfileString(platform::Profile::installUS, "SkinFullFileName", "");
    if (!skinFile.empty()) {
        const skin::Triple origin =
            skin::readSkinVector(IniFile(skinFile), "MODULE_BUTTONSINFO", "ZERO_CORD", skin::Triple {});
        m_buttonOriginX = origin.a;
        m_buttonOriginY = origin.b;
    }
    if (platform::fs::equalsIgnoringCase(root->language(), "HEBREW")) {
        m_languagePrefix = "h_";
    }
}

Activity::~Activity() = default;

void Activity::sendCreateButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                                 bool restore) {
    if (GlobalControl* root = GlobalControl::current()) {
        CreateButtonsEv event(layoutPrefix, settingsFile, restore ? 1 : 0);
        root->execEvent(event);
    }
}
