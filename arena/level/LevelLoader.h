#pragma once
// Reads one level of the arena game from the game tables into records: the level header, the
// motion types, the entities to create (placed entities, gates, podiums), the character
// positions, the parameters, the messages and the graphic types the level needs.

#include "arena/level/LevelRecords.h"
#include "core/math/Vec3d.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DbTable;

class LevelLoader {
public:
    static constexpr int initialEnemyWubShield = 40;

    // Opens the four tables every entity row consults, for the loader's life.
    LevelLoader();
    LevelLoader(const LevelLoader&) = delete;
    LevelLoader& operator=(const LevelLoader&) = delete;
    ~LevelLoader();

    // Appends level n to the lists (clear first). Throws Exception on the loader's failures.
    void loadLevel(int n);
    // Empties every list and the podium graphics; resets the last-character-standing flag and
    // the weight increase. The parameters that carry over between levels keep their values.
    void clear();

    static std::string levelKey(int n) { return "LVL_" + std::to_string(n); }

    int levelNumber() const { return m_levelNumber; }
    const std::string& levelName() const { return m_levelName; }
    int wubPositionCount() const { return m_wubPositionCount; }
    int enemyCount() const { return m_enemyCount; }
    int thresholdNumberOfWubs() const { return m_thresholdNumberOfWubs; }
    const std::vector<EntityInfo>& entities() const { return m_entities; }
    const std::vector<MotionType>& motionTypeRecords() const { return m_motionTypes; }
    const std::string& arenaModelFile() const { return m_arenaModelFile; }
    float arenaSize() const { return m_arenaSize; }
    const std::vector<GateInfo>& gates() const { return m_gates; }
    const std::vector<PodiumInfo>& podiums() const { return m_podiums; }
    const std::vector<WubPositionInfo>& wubPositions() const { return m_wubPositions; }
    const std::vector<GraphicTypeInfo>& graphicTypes() const { return m_graphicTypes; }
    const std::vector<LevelMessage>& messages() const { return m_messages; }
    const std::vector<EntityInfo>& enemyPodiumTypes() const { return m_enemyPodiumTypes; }
    // Null until a level's podium graphics were read.
    const PodiumGraphicsInfo* podiumGraphics() const { return m_podiumGraphics.get(); }
    bool lastWubStanding() const { return m_lastWubStanding; }
    int enemyWubShield() const { return m_enemyWubShield; }
    const std::string& playerGraphicTypeId() const { return m_playerGraphicTypeId; }
    double weightIncreasePercent() const { return m_weightIncreasePercent; }
    const Vec3d& playerLookAt() const { return m_playerLookAt; }
    const Vec3d& playerPosition() const { return m_playerPosition; }

    // Advanced round-robin over the gates by the enemy manager.
    int nextGateIndex() const { return m_nextGateIndex; }
    void setNextGateIndex(int index) { m_nextGateIndex = index; }
    // The two integers of the game's LoadGameEv, stored by the world after the level loaded.
    std::int32_t loadGameValue(int i) const { return m_loadGameValues.at(i); }
    void setLoadGameValues(std::int32_t first, std::int32_t second) { m_loadGameValues = {first, second}; }

    // The readers, in the order loadLevel calls them.
    void readLevel(const std::string& key);
    void readMotionTypes();
    void readLevelObjects(int n);
    void readEntities(const std::string& key);
    void readGates(const std::string& key);
    void readPodiums(const std::string& key);
    void readEnemyPodiumType();
    void readPodiumGraphics(const std::string& key);
    void readWubPositions(const std::string& key);
    void readParameters(const std::string& key);
    void applyParameter(const std::string& name, const std::string& value);
    void readMessages(const std::string& key);
    void readWeaponGraphics();
    void readEnemyGraphics(const std::string& key);
    void loadGraphicType(const std::string& id);
    void addGraphicType(GraphicTypeInfo info);

private:
    // The entity type join: T's ENTITYTYPES row, its first ENTITYGRAPHICS row (loaded as a graphic
    // type) and its brain library make an EntityInfo appended to into. False, with nothing
    // appended, when T has no ENTITYTYPES row.
    bool joinEntityType(const std::string& typeId, const std::string& name, const Vec3d& position,
                        const Vec3d& lookAt, const Vec3d& up, std::vector<EntityInfo>& into);
    // GraphicTypeID of T's first ENTITYGRAPHICS row; throws without one.
    std::string entityGraphicTypeId(const std::string& typeId);

    int m_levelNumber {-1};
    std::string m_levelName;
    int m_wubPositionCount {0};
    int m_enemyCount {1};
    int m_thresholdNumberOfWubs {0};
    std::vector<EntityInfo> m_entities;
    std::vector<MotionType> m_motionTypes;
    std::string m_arenaModelFile;
    float m_arenaSize {0};
    std::vector<GateInfo> m_gates;
    std::vector<PodiumInfo> m_podiums;
    std::vector<WubPositionInfo> m_wubPositions;
    std::vector<GraphicTypeInfo> m_graphicTypes;
    std::vector<LevelMessage> m_messages;
    std::unique_ptr<DbTable> m_graphicTypesTable;
    std::unique_ptr<DbTable> m_entityGraphicsTable;
    std::unique_ptr<DbTable> m_entityTypesTable;
    std::unique_ptr<DbTable> m_brainTypesTable;
    std::vector<EntityInfo> m_enemyPodiumTypes;
    std::unique_ptr<PodiumGraphicsInfo> m_podiumGraphics;
    std::array<std::int32_t, 2> m_loadGameValues {0, 0};
    bool m_lastWubStanding {false};
    int m_enemyWubShield {initialEnemyWubShield};
    std::string m_playerGraphicTypeId;
    double m_weightIncreasePercent {0};
    Vec3d m_playerLookAt;
    Vec3d m_playerPosition;
    int m_nextGateIndex {0};
};
