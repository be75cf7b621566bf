/*
 * Reads everything a level needs from the database tables into lists of plain records. loadLevel
 * runs the readers in order, most of them selecting rows by the level's key, and each reader also
 * loads the graphic types its rows refer to. Entities, gates and podiums all pass through
 * joinEntityType, which combines an entity type with its graphic and brain. Four tables stay open
 * as members and are queried again for each lookup, while each reader walks its own table, so
 * lookups inside a loop do not disturb the loop's row.
 */
#include "arena/level/LevelLoader.h"

#include "arena/level/LevelValues.h"

#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace {

// A table of the database folder, opened for one reader.
DbTable levelTable(const char* name) {
    return DbTable(name, "");
}

// Where entities that are not placed by the level stand and look.
const Vec3d standardLookAt {0, 0, 1};
const Vec3d standardUp {0, 1, 0};

constexpr const char* enemyPodiumType = "ETP_EnemyPodium";
constexpr const char* bonusBubbleGraphicType = "GT_BONUS_BUBBLE";

} // namespace

// These four are kept open because they are searched once per entity or graphic. A new selectWhere
// on one replaces its current row, so values needed later have to be copied first.
LevelLoader::LevelLoader()
    : m_graphicTypesTable(std::make_unique<DbTable>(db::GRAPHICTYPES::TABLE, "")),
      m_entityGraphicsTable(std::make_unique<DbTable>(db::ENTITYGRAPHICS::TABLE, "")),
      m_entityTypesTable(std::make_unique<DbTable>(db::ENTITYTYPES::TABLE, "")),
      m_brainTypesTable(std::make_unique<DbTable>(db::BRAINTYPES::TABLE, "")) {}

LevelLoader::~LevelLoader() {
    clear();
}

// Empties the lists and resets the two rule values that loadLevel also resets. The level's name,
// arena and player values are left as they are.
void LevelLoader::clear() {
    m_entities.clear();
    m_motionTypes.clear();
    m_gates.clear();
    m_podiums.clear();
    m_wubPositions.clear();
    m_graphicTypes.clear();
    m_messages.clear();
    m_enemyPodiumTypes.clear();
    m_podiumGraphics.reset();
    m_lastWubStanding = false;
    m_weightIncreasePercent = 0;
}

// The readers append to the lists and do not empty them, so a level already held must be cleared
// before the next load or its records stay in front of the new ones. Any reader may throw, which
// leaves the lists partly filled; the caller has to clean up.
void LevelLoader::loadLevel(int n) {
    m_lastWubStanding = false;
    m_weightIncreasePercent = 0;
    m_levelNumber = n;
    const std::string key = levelKey(n);
    readLevel(key);
    readMotionTypes();
    readLevelObjects(n);
    readWubPositions(key);
    m_wubPositionCount = static_cast<int>(m_wubPositions.size());
    readParameters(key);
    readMessages(key);
    readWeaponGraphics();
    readEnemyGraphics(key);
    // Has to follow readParameters, which sets this id from the level's PLAYERGRAPHICTYPEID row.
    loadGraphicType(m_playerGraphicTypeId);
    loadGraphicType(bonusBubbleGraphicType);
}

void LevelLoader::readLevel(const std::string& key) {
    std::string arenaType;
    {
        DbTable levels = levelTable(db::LEVELS::TABLE);
        levels.selectWhere(db::LEVELS::LEVELID, key);
        // Without its row the level has no name, arena or enemies worth playing.
        if (!levels.fetchNext()) {
            throw Exception(locatedError(__FILE__, __LINE__, "no LEVELS row for " + key));
        }
        m_levelName = LevelValues::commasFromHashes(levels.getField(db::LEVELS::LEVELNAME));
        arenaType = levels.getField(db::LEVELS::ARENATYPEID);
        // A level has at least one enemy: a stored 0 or negative number becomes 1.
        m_enemyCount = std::max(1, LevelValues::toInt(levels.getField(db::LEVELS::LevelEnemiesNumber)));
        m_thresholdNumberOfWubs = LevelValues::toInt(levels.getField(db::LEVELS::THRESHOLDNUMBEROFWUBS));
    }
    DbTable arenas = levelTable(db::ARENATYPES::TABLE);
    arenas.selectWhere(db::ARENATYPES::ArenaTypeID, arenaType);
    // Unlike the LEVELS row, a missing arena row is no error: the model file and size keep the
    // values they had.
    if (arenas.fetchNext()) {
        m_arenaModelFile = arenas.getField(db::ARENATYPES::ArenaXFileName);
        m_arenaSize = LevelValues::toFloat(arenas.getField(db::ARENATYPES::ArenaSize));
    }
}

// Takes no level key: motion types are shared by the levels, and entities refer to them by the
// type id stored in their record.
void LevelLoader::readMotionTypes() {
    DbTable motions = levelTable(db::MOTIONTYPES::TABLE);
    motions.selectWhere("", "");
    while (motions.fetchNext()) {
        // Motions divide by the mass: a row without one would fill the arena with non-numbers.
        const double mass = LevelValues::toReal(motions.getField(db::MOTIONTYPES::Mass));
        // Written as a negation so that a mass that is not a number is refused too; mass <= 0
        // would be false for it and let it through.
        if (!(mass > 0)) {
            throw Exception(locatedError(__FILE__, __LINE__,
                                         "MOTIONTYPES row " + motions.getField(db::MOTIONTYPES::Type) +
                                             ": Mass must be above 0"));
        }
        m_motionTypes.emplace_back(motions.getField(db::MOTIONTYPES::Type),
                                   LevelValues::toReal(motions.getField(db::MOTIONTYPES::EngineForce)),
                                   LevelValues::toReal(motions.getField(db::MOTIONTYPES::Mass)),
                                   LevelValues::toReal(motions.getField(db::MOTIONTYPES::FRICTION)),
                                   LevelValues::toReal(motions.getField(db::MOTIONTYPES::TurningForce)));
    }
}

void LevelLoader::readLevelObjects(int n) {
    const std::string key = levelKey(n);
    readEntities(key);
    readGates(key);
    readPodiums(key);
    readEnemyPodiumType();
    readPodiumGraphics(key);
}

// Appends one record to the given list, or returns false and adds nothing when the type has no
// ENTITYTYPES row. The callers here ignore the result, so such an entity is silently left out. A
// type without a graphic throws and ends the load, while one without a brain row gets an empty
// library name.
bool LevelLoader::joinEntityType(const std::string& typeId, const std::string& name, const Vec3d& position,
                                 const Vec3d& lookAt, const Vec3d& up, std::vector<EntityInfo>& into) {
    DbTable& types = *m_entityTypesTable;
    types.selectWhere(db::ENTITYTYPES::ID, typeId);
    if (!types.fetchNext()) {
        return false;
    }
    std::string type = types.getField(db::ENTITYTYPES::Type);
    std::string motionTypeId = types.getField(db::ENTITYTYPES::MotionTypeID);
    const std::string brainTypeId = types.getField(db::ENTITYTYPES::BrainTypeID);
    const bool collidable = LevelValues::toFlag(types.getField(db::ENTITYTYPES::Collidable));
    const int shield = LevelValues::toInt(types.getField(db::ENTITYTYPES::Shield));
    const float animationCycle = LevelValues::toFloat(types.getField(db::ENTITYTYPES::ANIMATIONCYCLE));
    const int animTimeScaler = LevelValues::toInt(types.getField(db::ENTITYTYPES::AnimTimeScaler));

    std::string graphicTypeId = entityGraphicTypeId(typeId);
    // Loaded before the record is added, so an entity never enters the list with a graphic type
    // that is missing from the tables.
    loadGraphicType(graphicTypeId);

    std::string brainLibrary;
    DbTable& brains = *m_brainTypesTable;
    brains.selectWhere(db::BRAINTYPES::BrainTypeID, brainTypeId);
    if (brains.fetchNext()) {
        brainLibrary = brains.getField(db::BRAINTYPES::BrainDLL);
    }
    into.emplace_back(position, lookAt, up, name, std::move(type), std::move(graphicTypeId),
                      std::move(motionTypeId), std::move(brainLibrary), animationCycle, animTimeScaler,
                      collidable, shield);
    return true;
}

// Uses the first matching row and returns a copy, because the next lookup in this shared table
// replaces the row.
std::string LevelLoader::entityGraphicTypeId(const std::string& typeId) {
    DbTable& graphics = *m_entityGraphicsTable;
    graphics.selectWhere(db::ENTITYGRAPHICS::EntityTypeID, typeId);
    if (!graphics.fetchNext()) {
        throw Exception(locatedError(__FILE__, __LINE__, "no entitygraphic for " + typeId));
    }
    return graphics.getField(db::ENTITYGRAPHICS::GraphicTypeID);
}

// The level gives each of these entities its own place and orientation, while gates and podiums
// use the standard look and up.
void LevelLoader::readEntities(const std::string& key) {
    DbTable rows = levelTable(db::LEVELENTITIES::TABLE);
    rows.selectWhere(db::LEVELENTITIES::LEVELID, key);
    while (rows.fetchNext()) {
        const std::string id = rows.getField(db::LEVELENTITIES::ID);
        const std::string typeId = rows.getField(db::LEVELENTITIES::ENTITYTYPEID);
        const Vec3d position = LevelValues::toVector(rows.getField(db::LEVELENTITIES::STARTPOSITION));
        const Vec3d lookAt = LevelValues::toVector(rows.getField(db::LEVELENTITIES::STARTLOOKAT));
        const Vec3d up = LevelValues::toVector(rows.getField(db::LEVELENTITIES::STARTUP));
        joinEntityType(typeId, id, position, lookAt, up, m_entities);
    }
}

void LevelLoader::readGates(const std::string& key) {
    DbTable rows = levelTable(db::LEVELGATES::TABLE);
    rows.selectWhere(db::LEVELGATES::LevelID, key);
    for (int index = 0; rows.fetchNext(); ++index) {
        if (index == 0) {
            // Reset only when the level has a gate; a level without gates leaves the counter
            // alone.
            m_nextGateIndex = 0;
        }
        const std::string typeId = rows.getField(db::LEVELGATES::EntityTypeID);
        // The running index keeps names apart when two gates share type and name: type T and name
        // A give T:A:0 and T:A:1.
        const std::string name =
            typeId + ":" + rows.getField(db::LEVELGATES::Name) + ":" + std::to_string(index);
        const Vec3d position = LevelValues::toVector(rows.getField(db::LEVELGATES::POSITION));
        // The gate is recorded even if its type is unknown and joinEntityType adds no entity, so
        // the indexes run on without holes.
        m_gates.emplace_back(index, name, position);
        joinEntityType(typeId, name, position, standardLookAt, standardUp, m_entities);
    }
}

void LevelLoader::readPodiums(const std::string& key) {
    DbTable rows = levelTable(db::LEVELPODIUMS::TABLE);
    rows.selectWhere(db::LEVELPODIUMS::LevelID, key);
    while (rows.fetchNext()) {
        std::string name = rows.getField(db::LEVELPODIUMS::Name);
        const Vec3d position = LevelValues::toVector(rows.getField(db::LEVELPODIUMS::PodiumPosition));
        const std::string typeId = rows.getField(db::LEVELPODIUMS::EntityTypeID);
        // Podium entities are named after their type; the podium keeps its own name.
        joinEntityType(typeId, typeId, position, standardLookAt, standardUp, m_entities);
        m_podiums.emplace_back(position, std::move(name));
    }
}

// Goes into a list of its own, not m_entities, so it is not placed with the level; the position is
// only a filler. The list stays empty if the type has no row, so readers of it must check.
void LevelLoader::readEnemyPodiumType() {
    joinEntityType(enemyPodiumType, enemyPodiumType, Vec3d(), standardLookAt, standardUp, m_enemyPodiumTypes);
}

// The row is required, and so are all three graphics it names: any one missing ends the load with
// an exception. Only the first row for the level is used.
void LevelLoader::readPodiumGraphics(const std::string& key) {
    DbTable rows = levelTable(db::LEVELPODIUMGRAPHICS::TABLE);
    rows.selectWhere(db::LEVELPODIUMGRAPHICS::LEVELID, key);
    if (!rows.fetchNext()) {
        throw Exception(locatedError(__FILE__, __LINE__, "LEVELPODIUMGRAPHICS_LEVELID Not found"));
    }
    m_podiumGraphics =
        std::make_unique<PodiumGraphicsInfo>(rows.getField(db::LEVELPODIUMGRAPHICS::BASEGRAPHICTYPEID),
                                             rows.getField(db::LEVELPODIUMGRAPHICS::BASEENEMYGRAPHICTYPEID),
                                             rows.getField(db::LEVELPODIUMGRAPHICS::CAPGRAPHICTYPEID));
    loadGraphicType(m_podiumGraphics->baseGraphicTypeId);
    loadGraphicType(m_podiumGraphics->enemyBaseGraphicTypeId);
    loadGraphicType(m_podiumGraphics->capGraphicTypeId);
}

void LevelLoader::readWubPositions(const std::string& key) {
    DbTable rows = levelTable(db::LEVELWUBPOSITIONS::TABLE);
    rows.selectWhere(db::LEVELWUBPOSITIONS::LevelID, key);
    while (rows.fetchNext()) {
        std::string wubTypeId = rows.getField(db::LEVELWUBPOSITIONS::WUBTypeID);
        const std::string& value = rows.getField(db::LEVELWUBPOSITIONS::PositionInLevel);
        Vec3d position;
        // Stricter than the other positions, which toVector reads without a check here: a value
        // that yields only two numbers gives 2 and ends the load.
        if (LevelValues::scanVector(value, position) != 3) {
            const std::string text = "PositionInLevel format error:" + value;
            logError(text);
            throw Exception(locatedError(__FILE__, __LINE__, text));
        }
        m_wubPositions.emplace_back(position, std::move(wubTypeId), rows.getField(db::LEVELWUBPOSITIONS::ID));
    }
}

void LevelLoader::readParameters(const std::string& key) {
    DbTable rows = levelTable(db::LEVELPARAMETERS::TABLE);
    rows.selectWhere(db::LEVELPARAMETERS::LEVELID, key);
    bool found = rows.fetchNext();
    traceLine(std::string("levelParams, bFOund = ") + (found ? " 1" : " 0"));
    // The first row was already fetched for the trace line, so the loop has to use it before
    // fetching again; a plain while over fetchNext would lose it.
    for (; found; found = rows.fetchNext()) {
        applyParameter(rows.getField(db::LEVELPARAMETERS::PARAMETER),
                       rows.getField(db::LEVELPARAMETERS::VALUE));
    }
}

// Names match in any letter case, and unknown ones are ignored. When a parameter appears twice the
// later row wins, except for LASTWUBSTANDING, where one true row is enough and a later false one
// does not undo it.
void LevelLoader::applyParameter(const std::string& name, const std::string& value) {
    const auto is = [&name](const char* parameter) {
        return platform::fs::equalsIgnoringCase(name, parameter);
    };
    if (is("LASTWUBSTANDING")) {
        // Only ever set here: loadLevel cleared it.
        if (LevelValues::toFlag(value)) {
            m_lastWubStanding = true;
        }
    } else if (is("PLAYERGRAPHICTYPEID")) {
        m_playerGraphicTypeId = value;
    } else if (is("WUBSINCREASEWEIGHTPERCENT")) {
        m_weightIncreasePercent = LevelValues::toInt(value);
    } else if (is("PLAYERPOSITION")) {
        m_playerPosition = LevelValues::toVector(value);
    } else if (is("PLAYERLOOKAT")) {
        m_playerLookAt = LevelValues::toVector(value);
    } else if (is("ENEMYWUBSHIELD")) {
        m_enemyWubShield = LevelValues::toInt(value);
    }
}

// Messages stay in the order the rows arrive; they are not sorted by their time.
void LevelLoader::readMessages(const std::string& key) {
    DbTable rows = levelTable(db::LEVELMESSAGES::TABLE);
    rows.selectWhere(db::LEVELMESSAGES::LEVELID, key);
    bool found = rows.fetchNext();
    traceLine(std::string("levelMessages, bFOund = ") + (found ? " 1" : " 0"));
    for (; found; found = rows.fetchNext()) {
        m_messages.emplace_back(LevelValues::commasFromHashes(rows.getField(db::LEVELMESSAGES::LEVELMESSAGE)),
                                LevelValues::toReal(rows.getField(db::LEVELMESSAGES::TIME)));
    }
}

// Takes no level key and so covers weapons whether or not the level uses them. A weapon whose
// display or ammo graphic has no row therefore stops any level from loading.
void LevelLoader::readWeaponGraphics() {
    DbTable weapons = levelTable(db::WEAPONTYPES::TABLE);
    weapons.selectWhere("", "");
    while (weapons.fetchNext()) {
        // Copied first: loading touches only the kept tables, but the ids outlive the row.
        const std::string display = weapons.getField(db::WEAPONTYPES::DisplayGraphicTypeID);
        const std::string ammo = weapons.getField(db::WEAPONTYPES::AmmoGraphicTypeID);
        loadGraphicType(display);
        loadGraphicType(ammo);
    }
}

// Only a missing ENTITYTYPES row is forgiven. An enemy type that exists but has no graphic still
// throws, from entityGraphicTypeId or loadGraphicType.
void LevelLoader::readEnemyGraphics(const std::string& key) {
    DbTable rows = levelTable(db::LEVELENEMIES::TABLE);
    rows.selectWhere(db::LEVELENEMIES::LevelID, key);
    while (rows.fetchNext()) {
        const std::string typeId = rows.getField(db::LEVELENEMIES::EntityTypeID);
        DbTable& types = *m_entityTypesTable;
        types.selectWhere(db::ENTITYTYPES::ID, typeId);
        // An enemy type the tables do not describe has no model to load; the enemy manager
        // reports it when it tries to send one.
        if (!types.fetchNext()) {
            logError("LevelLoader::readEnemyGraphics: no ENTITYTYPES row for " + typeId + " of " + key);
            continue;
        }
        loadGraphicType(entityGraphicTypeId(types.getField(db::ENTITYTYPES::ID)));
    }
}

// May be called again for an id that is already loaded: the table is searched once more, but
// addGraphicType drops the repeat. An unknown id throws, so after a complete load each id asked
// for is in the list.
void LevelLoader::loadGraphicType(const std::string& id) {
    DbTable& graphics = *m_graphicTypesTable;
    graphics.selectWhere(db::GRAPHICTYPES::ID, id);
    if (!graphics.fetchNext()) {
        throw Exception(locatedError(__FILE__, __LINE__, "no graphic type for :" + id));
    }
    addGraphicType(GraphicTypeInfo(graphics.getField(db::GRAPHICTYPES::ID),
                                   graphics.getField(db::GRAPHICTYPES::DIRNAME),
                                   graphics.getField(db::GRAPHICTYPES::XFILENAME),
                                   LevelValues::toFlag(graphics.getField(db::GRAPHICTYPES::CULL))));
}

// Keeps ids unique: two enemy types that share a graphic leave one entry, and the first record
// stays. The search is linear and runs for each request, not just for new ids.
void LevelLoader::addGraphicType(GraphicTypeInfo info) {
    const bool listed = std::any_of(m_graphicTypes.begin(), m_graphicTypes.end(),
                                    [&info](const GraphicTypeInfo& known) { return known.id == info.id; });
    if (!listed) {
        m_graphicTypes.push_back(std::move(info));
    }
}
