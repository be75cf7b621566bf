#pragma once
// The running arena game: one at a time, behind the current-game pointer. An event target whose
// children are the game's managers, and the registry the game's events address.

#include "arena/parts/ArenaComponents.h"
#include "core/events/EventTarget.h"
#include "core/runtime/GameRegistry.h"

#include <memory>
#include <string>

class BonusCatalogue;
class IniFile;
class ParticleEffects;
class PlayerManager;
class SpaceManager;
class WeaponCatalogue;

class VGGame : public EventTarget, public GameRegistry {
public:
    static constexpr char gameFolderName[] = "WUBNovaWar";
    static constexpr char settingsFileName[] = "WUBNovaWar.ini";

    // Makes the world, the collision manager and the weapon manager. The game folder ends in a
    // backslash; the parts missing from components are stand-ins.
    VGGame(EventTarget* parent, std::string gameFolder, const ArenaComponents& components = {});
    ~VGGame() override;

    // The running game, or nullptr. The owner that made the game sets and clears it.
    static VGGame* current();
    static void setCurrent(VGGame* game);

    // The parts of a load that need no window: sound, players, bonuses, cockpit and particles.
    void makeGameParts();

    const ArenaComponents& components() const { return m_components; }
    const std::string& gameFolder() const { return m_gameFolder; }
    // The full path of WUBNovaWar.ini in the game folder.
    std::string settingsPath() const;
    const IniFile& settings() const { return *m_settings; }
    bool isDemo() const { return m_demo; }
    void setDemo(bool demo) { m_demo = demo; }

    SpaceManager* world() const { return m_world.get(); }
    PlayerManager* playerManager() const { return m_playerManager.get(); }
    WeaponCatalogue* weaponManager() const { return m_weaponManager.get(); }
    BonusCatalogue* bonusManager() const { return m_bonusManager.get(); }
    EventTarget* cockpitViewer() const { return m_cockpitViewer.get(); }
    EventTarget* soundManager() const { return m_soundManager.get(); }
    EventTarget* collisionManager() const { return m_collisionManager.get(); }
    ParticleEffects* particleManager() const { return m_particleManager.get(); }

    // Delivers an event to one of the game's managers when it exists (hop budget as the event's).
    void deliverTo(EventTarget* target, Event& event);

    EventTarget* gameSlot(Receiver slot) const override;
    EventTarget& gameRoot() override { return *this; }
    int spawnParticle(int effect, const Vec3d& at, Entity* follow) override;

private:
    ArenaComponents m_components;
    std::string m_gameFolder;
    std::unique_ptr<IniFile> m_settings;
    bool m_demo {false};
    // Deleted in reverse: the world (and its entities) goes before the managers it may call.
    std::unique_ptr<WeaponCatalogue> m_weaponManager;
    std::unique_ptr<EventTarget> m_collisionManager;
    std::unique_ptr<EventTarget> m_soundManager;
    std::unique_ptr<PlayerManager> m_playerManager;
    std::unique_ptr<BonusCatalogue> m_bonusManager;
    std::unique_ptr<EventTarget> m_cockpitViewer;
    std::unique_ptr<ParticleEffects> m_particleManager;
    std::unique_ptr<SpaceManager> m_world;
};
