/*
 * Reads the sign-up dialog's two rectangles and its key colour from one settings file, opened once
 * per read and not kept.
 */
#include "hub/dialogs/RegistrationSkin.h"

#include "core/settings/IniFile.h"
#include "hub/dialogs/SkinSettings.h"

RegistrationSkin RegistrationSkin::read(const std::string& file) {
    const IniFile settings(file);
    RegistrationSkin skin;
    skin.closeButton = skin_settings::edges(settings, "CloseButton");
    skin.page = skin_settings::edges(settings, "EmbededWeb");
    skin.transColor = skin_settings::transColor(settings);
    return skin;
}
