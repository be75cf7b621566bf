/*
 * Turns one ini file into a filled skin: four rectangles through skin_settings::edges, and the
 * colour through skin_settings::transColor, whose answer replaces the red the struct starts with.
 */
#include "online/download/DownloaderSkin.h"

#include "core/settings/IniFile.h"
#include "hub/dialogs/SkinSettings.h"

DownloaderSkin DownloaderSkin::read(const std::string& file) {
    const IniFile settings(file);
    DownloaderSkin skin;
    skin.cancelButton = skin_settings::edges(settings, "CancelButton");
    skin.minimizeButton = skin_settings::edges(settings, "MinimizeButton");
    skin.page = skin_settings::edges(settings, "EmbededWeb");
    skin.progressBar = skin_settings::edges(settings, "ProgressCtrl");
    skin.transColor = skin_settings::transColor(settings);
    return skin;
}
