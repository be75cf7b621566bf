#include "arena_mechanics/motion/MotionSettings.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"

#include <cmath>
#include <optional>

namespace motion_settings {
namespace {

// Once per process, as the trace switch is a start-up choice; tests reset it.
std::optional<bool> g_outputDebugData;

} // namespace

bool outputDebugData() {
    if (!g_outputDebugData) {
        const GlobalControl* root = GlobalControl::current();
        const std::string install = root != nullptr ? root->installPath() : std::string(".");
        const IniFile settings(install + "\\WubnovaWar\\" + "WUBNovaWar.ini");
        g_outputDebugData = std::trunc(settings.readFloat("MotionSettings", "OutputDebugData", 0)) != 0;
    }
    return *g_outputDebugData;
}

void resetForTests() {
    g_outputDebugData.reset();
}

} // namespace motion_settings
