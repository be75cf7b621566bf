/*
 * Turns settings values into the rectangles and the key colour that skins use.
 */
#include "hub/dialogs/SkinSettings.h"

#include "core/settings/IniFile.h"

namespace skin_settings {

wxRect edges(const IniFile& settings, const std::string& section) {
    const auto edge = [&](const char* key) {
        return static_cast<int>(settings.readFloat(section, key, 0.0));
    };
    const int left = edge("left");
    const int top = edge("top");
    // right and bottom lie just outside the rectangle: left 10 and right 110 give a width of 100.
    return {left, top, edge("right") - left, edge("bottom") - top};
}

wxColour transColor(const IniFile& settings) {
    const Vec3d key = settings.readVector("Params", "transColor", Vec3d(255, 0, 0));
    const auto component = [](double value) {
        // Only the low byte is kept, so 256 becomes 0 and -1 becomes 255.
        return static_cast<unsigned char>(static_cast<int>(value) & 0xff);
    };
    return {component(key.x), component(key.y), component(key.z)};
}

} // namespace skin_settings
