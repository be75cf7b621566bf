/*
 * Turns an ActivateWeaponEv that names this ship into one MissileReleasedEv and passes that same
 * object to the game first and to the camera second.
 */
#include "arena/standin/StandInMWeapon.h"

#include "arena/game/VGGame.h"
#include "arena/world/Entity.h"
#include "core/events/MechanicsEvents.h"

StandInMWeapon::StandInMWeapon(EventTarget* parent, Entity& entity, int weaponId)
    : EntityWeapon(parent, "MWeapon"), m_entity(entity), m_weaponId(weaponId) {
    on<&StandInMWeapon::onActivateWeaponEv>();
}

void StandInMWeapon::onActivateWeaponEv(ActivateWeaponEv& event) {
    if (event.entityName != m_entity.name()) {
        return;
    }
    if (VGGame* game = VGGame::current()) {
        // The weapon type is the event's own; m_weaponId has no part in the shot.
        MissileReleasedEv released(event.value, m_entity.name(), event.weaponType);
        game->execEvent(released);
        // The camera reads the shot the world has filled in, after it.
        if (EventTarget* camera = game->gameSlot(Receiver::WLCamera)) {
            camera->execEvent(released);
        }
    }
}
