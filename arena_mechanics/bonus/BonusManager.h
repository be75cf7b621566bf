#pragma once
// Puts bonus bubbles into the arena on a timer: each carries one weapon type that its settings
// allow on the current level, stands where no obstacle is and away from the last ten bubbles, and
// goes after its type's duration unless a ship collects it first, when its selection sound plays.
// Every setting comes from "BonusManager.ini" in the game folder.

#include "arena/parts/BonusCatalogue.h"
#include "arena_mechanics/bonus/BonusInfo.h"
#include "core/math/Vec3d.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class BonusSelectedEv;
class CreateBonusEv;
class ExitGameEv;
class GameOverEv;
class LoadGameEv;

class BonusManager : public BonusCatalogue {
public:
    static constexpr char settingsFile[] = "BonusManager.ini";
    static constexpr char bonusType[] = "BONUS";
    static constexpr char bonusMotionType[] = "MTP_BONUS";
    static constexpr double firstCreation = 1.0;
    static constexpr int draws = 10;
    static constexpr int positionAttempts = 5;
    static constexpr int recentPositionCount = 10;
    // Bubbles keep this Manhattan distance from the last ten, which start at the centre.
    static constexpr int minimumSpacing = 50;
    // Obstacle footprints are widened by this much, so no bubble sits against a wall.
    static constexpr double obstacleMargin = 1.25;
    static constexpr double selectionVolume = 0.91;

    explicit BonusManager(EventTarget* parent);

    void execEvent(Event& event) override;

    // The first record whose weapon name begins the entity name (exact case), or nullptr.
    const BonusInfo* findBonusInfo(const std::string& entityName) const;
    int bonusWeaponOf(const Entity& bonus) const override;
    void forgetBonus(const Entity& bonus) override;

    void readSettings(LoadGameEv& event);
    // A record allowed now, picked by ten random draws; nullptr when none is.
    const BonusInfo* SelectBonusToCreate();
    // A free spot on the ground, remembered among the last ten; nothing after five failed tries.
    std::optional<Vec3d> randomBonusPosition();
    void onCreateBonusEv(CreateBonusEv& event);
    void onBonusSelectedEv(BonusSelectedEv& event);

    int maximumBonuses() const { return m_maximumBonuses; }
    int liveBonuses() const { return m_liveBonuses; }
    const std::vector<BonusInfo>& bonusInfos() const { return m_vBonusInfo; }
    int creationTimer() const { return m_creationTimer; }

    // Bonus names end in "@" and a number counted over the whole program run; tests start it again.
    static void resetNameCounter();

private:
    void onLoadGameEv(LoadGameEv& event);
    void onExitGameEv(ExitGameEv& event);
    void onGameOverEv(GameOverEv& event);
    void stopCreation();

    int m_maximumBonuses {0};
    int m_liveBonuses {0};
    std::array<Vec3d, recentPositionCount> m_recentPositions {};
    int m_ringIndex {0};
    std::vector<BonusInfo> m_vBonusInfo;
    int m_creationTimer {0};
    // The bonuses counted and not yet forgotten: each leaves the counts once, however often it
    // is destroyed before the world removes it.
    std::vector<std::string> m_liveNames;
};
