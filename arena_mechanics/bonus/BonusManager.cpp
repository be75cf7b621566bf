/*
 * Puts weapon bonuses into the arena at timed intervals and keeps count of those alive. Loading a
 * game reads the settings and starts the creation timer; each firing picks a weapon type, looks
 * for a free spot, makes the entity and hands it to the world through a game timer. A bonus ends
 * through a destroy event, sent by its own timer or earlier when it is collected. The per-type
 * counts, the total and the list of live names must change together: creation raises them and
 * forgetBonus lowers them. A bonus is matched to its type by the start of its name.
 */
#include "arena_mechanics/bonus/BonusManager.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityGraphic.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "arena_mechanics/weapons/TypeNames.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "engine/CollisionBody.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr char managerSection[] = "ManagerSettings";
constexpr char defaultSelectionSound[] = "bonusSelected.wav";
constexpr int defaultMaximum = 10;
constexpr int defaultInterval = 10;
constexpr double defaultDuration = 120.0;
// Also the default for a missing level key, so a type with no maximum for the current level is not
// made there.
constexpr int neverMade = -1;
// The same weapon argument goes to every bonus entity; which weapon a bonus stands for is found
// through its name, in bonusWeaponOf.
constexpr int bonusWeapon = 10;
const Vec3d bonusLookAt {0, 0, 1};
const Vec3d bonusUp {0, 1, 0};
constexpr char bonusBrain[] = "DefaultBrain.dll";

// The particle effect of the item inside a bubble, by weapon type; -1 for none.
constexpr std::array<int, weaponTypeCount> itemEffects {22, 23, 24, 27, 25, 28, 26, -1, -1, -1, -1};

// The number that ends the next bonus name; it runs on over every game of the program.
unsigned int nextBonusNumber = 0;

// A new entity on its way to the world at the next tick. The world takes it from the event;
// should the event never reach the world (the game ended first), the entity goes with it.
class HandOverEntityEv : public AddEntityEv {
public:
    // The base class is initialised before the member, so made.get() is read while the argument
    // still holds the entity.
    explicit HandOverEntityEv(std::unique_ptr<Entity> made)
        : AddEntityEv(made.get()), m_made(std::move(made)) {}
    HandOverEntityEv(const HandOverEntityEv&) = delete;
    HandOverEntityEv& operator=(const HandOverEntityEv&) = delete;
    ~HandOverEntityEv() override {
        // A changed entity pointer is the sign that the world took the entity, and releasing it
        // then prevents a second delete. If the pointer still matches, m_made deletes the entity
        // when the event goes.
        if (entity != m_made.get()) {
            // Taken: the world owns it now.
            static_cast<void>(m_made.release());
        }
    }

private:
    std::unique_ptr<Entity> m_made;
};

// The first record whose weapon name begins the entity name, exact case; nullptr for none.
template <class Records>
auto firstRecordFor(Records& records, const std::string& entityName) -> decltype(&records.front()) {
    // Only the weapon name is compared, not the '@' after it, and the first match wins. A weapon
    // name must therefore not be the beginning of one that comes later in the list.
    for (auto& record : records) {
        if (entityName.compare(0, record.weaponName.size(), record.weaponName) == 0) {
            return &record;
        }
    }
    return nullptr;
}

// Entities that are not obstacles, or that have no graphic or collision body, do not block a spot.
bool insideObstacle(const SpaceManager& world, const Vec3d& point) {
    for (const std::unique_ptr<Entity>& entity : world.entities()) {
        if (!entity || !entity->is(EntityCategory::OBSTACLE) || entity->graphic() == nullptr) {
            continue;
        }
        const CollisionBody* body = entity->graphic()->collisionBody();
        if (body == nullptr) {
            continue;
        }
        // Works on a copy, because inflating the obstacle's own body would change its real
        // collisions. The margin keeps bonuses a little away from the edges.
        CollisionBody footprint(entity.get(), *body);
        footprint.inflate(BonusManager::obstacleMargin);
        if (footprint.containsPoint(point)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Destroy events are not registered here, because they are sent to the bonus entity itself.
BonusManager::BonusManager(EventTarget* parent) : BonusCatalogue(parent, "BonusManager") {
    on<&BonusManager::onLoadGameEv>();
    on<&BonusManager::onExitGameEv>();
    on<&BonusManager::onGameOverEv>();
    on<&BonusManager::onCreateBonusEv>();
    on<&BonusManager::onBonusSelectedEv>();
}

// Names start again at "@0". Bonuses from before the reset should be gone by then, since
// forgetBonus finds a bonus by its name alone.
void BonusManager::resetNameCounter() {
    nextBonusNumber = 0;
}

void BonusManager::execEvent(Event& event) {
    // Asked once, so the line on entry and the line on exit appear as a pair even if tracing is
    // switched while the event runs.
    const bool tracing = traceEnabled();
    if (tracing) {
        traceLine(std::string("BonusManager::execEvent:") + " " + event.getName());
    }
    BonusCatalogue::execEvent(event);
    if (tracing) {
        traceLine("BonusManager::execEvent out:");
    }
}

void BonusManager::onLoadGameEv(LoadGameEv& event) {
    readSettings(event);
}

void BonusManager::onExitGameEv(ExitGameEv& /*event*/) {
    stopCreation();
}

void BonusManager::onGameOverEv(GameOverEv& /*event*/) {
    stopCreation();
}

// An id of 0 means no timer is running, so a second call, such as an exit after a game over, does
// nothing.
void BonusManager::stopCreation() {
    // The timer may fire once more; a game that ends makes at most one bonus after it.
    if (m_creationTimer != 0) {
        killTimer(m_creationTimer, false);
        m_creationTimer = 0;
    }
}

void BonusManager::readSettings(LoadGameEv& event) {
    // The game folder normally ends in a separator; a second one is not added.
    std::string folder = event.gameFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += '\\';
    }
    const IniFile settings(folder + settingsFile);

    // Limit for all types together; the types have their own limits as well. The fraction is cut
    // off, so 12.7 allows 12.
    m_maximumBonuses = static_cast<int>(settings.readFloat(managerSection, "MAX_ALLOWED", defaultMaximum));
    const int interval =
        static_cast<int>(settings.readFloat(managerSection, "CREATE_INTERVAL", defaultInterval));
    // A repeated load must drop the old timer, or two timers would create bonuses side by side.
    // Unlike stopCreation, this passes true to killTimer.
    if (m_creationTimer != 0) {
        killTimer(m_creationTimer, true);
    }
    m_creationTimer =
        addTimer(std::make_unique<CreateBonusEv>(), firstCreation, static_cast<double>(interval));

    const GlobalControl* root = GlobalControl::current();
    const int level = root != nullptr ? root->currentLevel() : 1;
    // Each level has its own maximum per type: level 3 reads "MAX_ALLOWED_3" from the weapon's
    // section.
    const std::string levelKey = "MAX_ALLOWED_" + std::to_string(level);

    VGGame* game = VGGame::current();
    // Either source is enough to make it a demo, as the game object may be absent.
    const bool demo = event.demo || (game != nullptr && game->isDemo());
    EventTarget* sounds = game != nullptr ? game->soundManager() : nullptr;

    m_vBonusInfo.clear();
    for (int type = 0; type < weaponTypeCount; ++type) {
        const std::string section(weaponNames[static_cast<std::size_t>(type)]);
        const std::string graphicType = settings.readString(section, "GRAPHIC_TYPE", "");
        // A type without a graphic has no bonus and gets no record. Positions in the list can
        // therefore differ from weapon types, which is why the record stores its type.
        if (graphicType.empty()) {
            continue;
        }
        BonusInfo info;
        info.weaponName = section;
        info.graphicType = graphicType;
        info.duration = settings.readFloat(section, "DURATION", defaultDuration);
        info.maximum = static_cast<int>(settings.readFloat(section, levelKey, neverMade));
        info.liveCount = 0;
        info.weaponType = type;
        // A demo plays no selection sounds, so it loads none.
        if (!demo && sounds != nullptr) {
            AddMusicEv add(settings.readString(section, "SOUND_SELECTED", defaultSelectionSound));
            // The sound manager writes the number into the event while handling it, so it can be
            // read straight afterwards.
            sounds->execEvent(add);
            info.musicId = add.musicId;
        }
        m_vBonusInfo.push_back(std::move(info));
    }
}

// Returns nullptr when the arena is full or no type has a record. The loop runs through all its
// draws and the last suitable one wins. The result points into m_vBonusInfo and is valid only
// until the settings are read again.
const BonusInfo* BonusManager::SelectBonusToCreate() {
    if (m_liveBonuses >= m_maximumBonuses || m_vBonusInfo.empty()) {
        return nullptr;
    }
    const int n = static_cast<int>(m_vBonusInfo.size());
    const BonusInfo* chosen = nullptr;
    for (int draw = 0; draw < draws; ++draw) {
        const int r = platform::random15();
        // Scales the draw to a list index. With n = 4, a draw of half randomMax gives 2, while
        // randomMax itself gives 4, one past the end, and is pulled back to 3.
        int i = static_cast<int>(r / static_cast<double>(platform::randomMax) * n);
        if (i == n) {
            i = n - 1;
        }
        const BonusInfo& info = m_vBonusInfo[static_cast<std::size_t>(i)];
        if (traceEnabled()) {
            traceLine("SelectBonusToCreate");
            traceLine("r = " + std::to_string(r) + " i = " + std::to_string(i) + " n = " + std::to_string(n));
        }
        // A draw that hits a type at its limit is simply lost, so the result can be nullptr even
        // while another type has room.
        if (info.maximum != neverMade && info.liveCount < info.maximum) {
            chosen = &info;
            if (traceEnabled()) {
                traceLine(std::string("m_vBonusInfo = ") + " " + info.weaponName);
            }
        }
    }
    return chosen;
}

std::optional<Vec3d> BonusManager::randomBonusPosition() {
    const std::optional<double> arenaSize = CollisionManager::runningArenaSize();
    // Cut to a whole number because the remainder below needs an integer.
    const int c = arenaSize ? static_cast<int>(*arenaSize) : 0;
    // Without an arena there is no spot to draw from (and nothing to take a remainder by).
    if (c <= 0) {
        return std::nullopt;
    }
    const VGGame* game = VGGame::current();
    const SpaceManager* world = game != nullptr ? game->world() : nullptr;
    // The number of tries is limited, so a crowded arena yields no position instead of an endless
    // loop; the caller then skips this bonus.
    for (int attempt = 0; attempt < positionAttempts; ++attempt) {
        // Centres the range on the origin: with c = 100 the remainder runs from 0 to 99 and x from
        // -50 to 49.
        const double x = platform::random15() % c - c / 2.0;
        const double z = platform::random15() % c - c / 2.0;
        const Vec3d point(x, 0, z);
        if (world != nullptr && insideObstacle(*world, point)) {
            continue;
        }
        // Distance is added up along the axes: 3 apart in x and 4 in z counts as 7, not 5.
        const bool crowded =
            std::any_of(m_recentPositions.begin(), m_recentPositions.end(), [&point](const Vec3d& recent) {
                const int dx = std::abs(static_cast<int>(point.x - recent.x));
                const int dz = std::abs(static_cast<int>(point.z - recent.z));
                return dx + dz < minimumSpacing;
            });
        if (crowded) {
            continue;
        }
        // The recent positions form a ring in which a new spot overwrites the oldest. Rejected
        // spots are not stored.
        m_recentPositions[static_cast<std::size_t>(m_ringIndex)] = point;
        m_ringIndex = (m_ringIndex + 1) % recentPositionCount;
        return point;
    }
    return std::nullopt;
}

// The type and the position are settled before anything is made or counted, so a firing that fails
// at either step leaves the counts and the name number unchanged.
void BonusManager::onCreateBonusEv(CreateBonusEv& /*event*/) {
    VGGame* game = VGGame::current();
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    if (world == nullptr) {
        return;
    }
    const BonusInfo* chosen = SelectBonusToCreate();
    if (chosen == nullptr) {
        return;
    }
    const std::optional<Vec3d> position = randomBonusPosition();
    if (!position) {
        return;
    }
    // The selection returns a pointer to const; its distance from the start of the list gives the
    // index of the same record in writable form. A pointer to the third record gives 2.
    BonusInfo& info = m_vBonusInfo[static_cast<std::size_t>(chosen - m_vBonusInfo.data())];
    // The weapon name has to come first, because firstRecordFor matches on it; the number keeps
    // bonuses of one type apart.
    const std::string name = info.weaponName + '@' + std::to_string(nextBonusNumber);
    auto made =
        std::make_unique<Entity>(name, bonusType, info.graphicType, bonusMotionType, world->graphicTypes(),
                                 world->motionTypes(), *position, bonusLookAt, bonusUp, "", this, 0.0F,
                                 bonusBrain, true, 0, bonusWeapon, Entity::noDeployType, 0, true, 1);
    // Counted before the world has taken the entity, so the limits already include it at the next
    // selection.
    ++info.liveCount;
    ++m_liveBonuses;
    ++nextBonusNumber;
    m_liveNames.push_back(name);

    // Taken before the move below empties the pointer; the entity itself stays at the same
    // address.
    Entity& bonus = *made;
    game->addTimer(std::make_unique<HandOverEntityEv>(std::move(made)), 0, 0);
    const int effect = info.weaponType >= 0 && info.weaponType < weaponTypeCount
                           ? itemEffects[static_cast<std::size_t>(info.weaponType)]
                           : -1;
    // Types without an item effect still get their bonus, just no particle.
    if (effect >= 0) {
        game->spawnParticle(effect, *position, &bonus);
    }
    // The end is a point on the clock: a bonus made at 30 with a duration of 120 is destroyed at
    // 150.
    bonus.addTimer(std::make_unique<DestroyBonusEv>(&bonus), theClock().time() + info.duration, 0);
}

// The record is looked up and the sound played before the destroy event; after that event the
// bonus is not touched again.
void BonusManager::onBonusSelectedEv(BonusSelectedEv& event) {
    Entity* bonus = event.bonus;
    if (bonus == nullptr) {
        return;
    }
    const BonusInfo* info = findBonusInfo(bonus->name());
    const VGGame* game = VGGame::current();
    EventTarget* sounds = game != nullptr ? game->soundManager() : nullptr;
    // No number without a registered sound (a demo registers none): nothing plays then.
    if (info != nullptr && info->musicId >= 0 && sounds != nullptr) {
        PlayMusicEv play(info->musicId, selectionVolume, PlayMusicEv::play, false);
        sounds->execEvent(play);
    }
    // The counts are not lowered here; that is left to forgetBonus.
    DestroyBonusEv destroy(bonus);
    bonus->execEvent(destroy);
}

const BonusInfo* BonusManager::findBonusInfo(const std::string& entityName) const {
    return firstRecordFor(m_vBonusInfo, entityName);
}

// Gives -1 both for an entity that is not a bonus and for a bonus whose name matches no record.
int BonusManager::bonusWeaponOf(const Entity& bonus) const {
    if (!bonus.is(EntityCategory::BONUS)) {
        return -1;
    }
    const BonusInfo* info = findBonusInfo(bonus.name());
    return info != nullptr ? info->weaponType : -1;
}

// The list of live names guards the counts: a second call for the same bonus no longer finds the
// name and returns, so nothing is subtracted twice.
void BonusManager::forgetBonus(const Entity& bonus) {
    const auto live = std::find(m_liveNames.begin(), m_liveNames.end(), bonus.name());
    if (live == m_liveNames.end()) {
        return;
    }
    m_liveNames.erase(live);
    // The record may be missing if the settings were read again without this type; the total is
    // lowered all the same.
    if (BonusInfo* info = firstRecordFor(m_vBonusInfo, bonus.name())) {
        --info->liveCount;
    }
    --m_liveBonuses;
}
