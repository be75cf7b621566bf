/*
 * Sets up what hub modules share from their context and passes button requests to the root as
 * events.
 */
#include "hub/modules/Activity.h"

#include "hub/frame/SkinFile.h"

#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"

Activity::Activity(const ModuleContext& context) : EventTarget(nullptr, "Activity"), m_context(context) {
    // Without a skin file the button origin stays at 0, 0, which is also the default for missing
    // numbers.
    if (!m_context.skinFile.empty()) {
        const skin::Triple origin = skin::readSkinVector(IniFile(m_context.skinFile), "MODULE_BUTTONSINFO",
                                                         "ZERO_CORD", skin::Triple {});
        m_buttonOriginX = origin.a;
        m_buttonOriginY = origin.b;
    }
    if (m_context.isHebrew()) {
        m_languagePrefix = "h_";
    }
}

Activity::~Activity() = default;

void Activity::sendCreateButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                                 bool restore) {
    if (GlobalControl* root = m_context.root) {
        // The event lives on the stack, so a receiver must not keep its address after execEvent
        // returns.
        CreateButtonsEv event(layoutPrefix, settingsFile, restore ? 1 : 0);
        root->execEvent(event);
    }
}
