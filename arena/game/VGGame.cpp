#include "arena/game/VGGame.h"

#include "arena/parts/BonusCatalogue.h"
#include "arena/parts/ParticleEffects.h"
#include "arena/parts/WeaponCatalogue.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"

namespace {

VGGame* g_currentGame = nullptr;

} // namespace

VGGame::VGGame(EventTarget* parent, std::string gameFolder, const ArenaComponents& components)
    : EventTarget(parent, "VGGame"), m_components(components.withStandIns()),
      m_gameFolder(std::move(gameFolder)) {
    traceLine("VGGame()");
    if (m_gameFolder.empty() || (m_gameFolder.back() != '\\' && m_gameFolder.back() != '/')) {
        m_gameFolder += '\\';
    }
    m_settings = std::make_unique<IniFile>(settingsPath());
    // The parts find the game through the current-game pointer while they are made.
    VGGame* const previous = g_currentGame;
    g_currentGame = this;
    m_world = std::make_unique<SpaceManager>(this, m_gameFolder);
    addEventTarget(m_world.get());
    m_collisionManager = m_components.collisionManager(*this);
    addEventTarget(m_collisionManager.get());
    m_weaponManager = m_components.weaponManager(*this);
    addEventTarget(m_weaponManager.get());
    g_currentGame = previous;
}

VGGame::~VGGame() {
    if (g_currentGame == this) {
        setCurrent(nullptr);
    }
    // Entities first: their parts may still reach the managers while they go.
    m_world.reset();
    if (ParticleEffects::current() == m_particleManager.get()) {
        ParticleEffects::setCurrent(nullptr);
    }
}

VGGame* VGGame::current() {
    return g_currentGame;
}

void VGGame::setCurrent(VGGame* game) {
    g_currentGame = game;
    setRunningGame(game);
}

std::string VGGame::settingsPath() const {
    return m_gameFolder + settingsFileName;
}

void VGGame::makeGameParts() {
    VGGame* const previous = g_currentGame;
    g_currentGame = this;
    m_soundManager = m_components.soundManager(*this);
    addEventTarget(m_soundManager.get());
    m_playerManager = std::make_unique<PlayerManager>(this);
    addEventTarget(m_playerManager.get());
    m_bonusManager = m_components.bonusManager(*this);
    addEventTarget(m_bonusManager.get());
    m_cockpitViewer = m_components.cockpitViewer(*this);
    addEventTarget(m_cockpitViewer.get());
    if (m_particleManager) {
        m_particleManager->releaseTextures();
    }
    m_particleManager = m_components.particleManager(*this);
    ParticleEffects::setCurrent(m_particleManager.get());
    g_currentGame = previous;
}

void VGGame::deliverTo(EventTarget* target, Event& event) {
    if (target != nullptr) {
        target->execEvent(event);
    }
}

EventTarget* VGGame::gameSlot(Receiver slot) const {
    switch (slot) {
    case Receiver::SpaceManager:
        return m_world.get();
    case Receiver::CollisionManager:
        return m_collisionManager.get();
    case Receiver::PlayerManager:
        return m_playerManager.get();
    case Receiver::CockpitViewer:
        return m_cockpitViewer.get();
    case Receiver::SoundManager:
        return m_soundManager.get();
    case Receiver::WeaponManager:
        return m_weaponManager.get();
    default:
        return nullptr;
    }
}

int VGGame::spawnParticle(int effect, const Vec3d& at, Entity* follow) {
    return m_particleManager ? m_particleManager->spawn(effect, at, follow) : -1;
}
