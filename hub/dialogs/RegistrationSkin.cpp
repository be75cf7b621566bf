#include "hub/dialogs/RegistrationSkin.h"

#include "core/settings/IniFile.h"

namespace {

wxRect readRect(const IniFile& settings, const std::string& section) {
    const auto edge = [&](const char* key) {
        return static_cast<int>(settings.readFloat(section, key, 0.0));
    };
    const int left = edge("left");
    const int top = edge("top");
    return {left, top, edge("right") - left, edge("bottom") - top};
}

unsigned char component(double value) {
    return static_cast<unsigned char>(static_cast<int>(value) & 0xff);
}

} // namespace

RegistrationSkin RegistrationSkin::read(const std::string& file) {
    const IniFile settings(file);
    RegistrationSkin skin;
    skin.closeButton = readRect(settings, "CloseButton");
    skin.page = readRect(settings, "EmbededWeb");
    const Vec3d key = settings.readVector("Params", "transColor", Vec3d(255, 0, 0));
    skin.transColor = wxColour(component(key.x), component(key.y), component(key.z));
    return skin;
}
