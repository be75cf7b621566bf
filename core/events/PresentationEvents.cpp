/*
 * Turns a texture id into text, and fills a weapon selection from the running game during
 * construction, so the event carries its own copy.
 */
#include "core/events/PresentationEvents.h"

#include "core/runtime/GameRegistry.h"

AddTextureEv::AddTextureEv(int aTextureId, bool aSolid, std::string anAlphaSource, std::string aFileName)
    : textureId(std::to_string(aTextureId)), fileName(std::move(aFileName)),
      alphaSource(std::move(anAlphaSource)), solid(aSolid) {}

WeaponDisplaySelectedEv::WeaponDisplaySelectedEv(int aWeaponType, int mirror) : weaponType(aWeaponType) {
    if (aWeaponType == defaultWeapon) {
        return;
    }
    const GameRegistry* game = runningGame();
    // Without a game, or a record for the type, graphic and name stay empty.
    if (game == nullptr) {
        return;
    }
    if (std::optional<WeaponDisplayInfo> info = game->weaponDisplay(aWeaponType)) {
        displayGraphic = std::move(info->displayGraphic);
        displayName = std::move(info->displayName);
        offset = info->offset;
        // An offset x of 2 becomes -2.
        if (mirror == 1) {
            offset.x = -offset.x;
        }
    }
}
