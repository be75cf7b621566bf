#pragma once
// One object of the arena: a ship, a pod, a podium, an obstacle or gate, a bonus, a missile or
// piece of ammunition, the weapon display or a text effect. Its type string fixes its category
// and thereby the parts it owns: motion, graphic, weapon, owner and, for ships, brain and
// navigator; ammunition also gets a hit checker. The world owns every entity.

#include "arena/parts/EntityGraphic.h"
#include "arena/world/EntityCategory.h"
#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimationCallback;
class AnimationOperationEv;
class ChangeHealthEv;
class ChangeWeightEv;
class DamageEv;
class DestroyBonusEv;
class EntityCollidableEv;
class EntityCollidedEv;
class EntityMotion;
class EntityNavigator;
class EntityWeapon;
class LevelGraphic;
class OwnerHandler;
class OwnerSetEv;
class RemoveTargetSetForMissileEv;
class VGGame;
struct MotionType;

class Entity : public EventTarget {
public:
    using GraphicTypes = std::vector<LevelGraphic*>;
    using MotionTypes = std::vector<MotionType*>;

    static constexpr int unsetWeaponId = 12;
    static constexpr int noWeapon = 10;
    static constexpr double positionLimit = 230.0;
    static constexpr double missileLifetime = 5.0;
    static constexpr double defaultThinkPeriod = 0.3;
    static constexpr double bonusPickupHeight = 2.25;
    static constexpr int mineCollisionDamage = 50;
    static constexpr int wubHunterEnemyType = 6;
    static constexpr char noDeployType[] = "ETP_NOENTITY";
    static constexpr char bonusBubbleGraphic[] = "GT_BONUS_BUBBLE";
    static constexpr char mineGraphic[] = "GT_Mine";
    static constexpr char laserTexture[] = "FX\\laserbeam.bmp";

    // Exact lookups by id; both throw the located "couldn't find" errors.
    static LevelGraphic* findGraphicType(const GraphicTypes& graphicTypes, const std::string& id);
    static const MotionType* findMotionType(const MotionTypes& motionTypes, const std::string& id);

    // Throws Exception for an unknown type string, motion type or graphic type.
    Entity(std::string name, std::string type, std::string graphicTypeId, std::string motionTypeId,
           const GraphicTypes& graphicTypes, const MotionTypes& motionTypes, const Vec3d& position,
           const Vec3d& lookAt, const Vec3d& up, std::string settingsPath, EventTarget* parent,
           float animationCycle, std::string brainLibrary, bool collidable, int health, int weapon,
           std::string deployType, int enemyType, bool animating, int animTimeScaler);
    ~Entity() override;

    EntityCategory category() const { return m_category; }
    bool is(EntityCategory category) const { return m_category == category; }
    int getWeaponId() const { return m_weaponId; }
    bool isMissileOrWeapon() const { return is(EntityCategory::MISSILE) || is(EntityCategory::WEAPON); }
    bool canCollideWith(const Entity& other) const;

    const std::string& name() const { return m_name; }
    const std::string& type() const { return m_type; }
    const std::string& graphicTypeId() const { return m_graphicTypeId; }
    const std::string& motionTypeId() const { return m_motionTypeId; }
    const std::string& brainLibrary() const { return m_brainLibrary; }
    const std::string& deployType() const { return m_deployType; }
    int enemyType() const { return m_enemyType; }
    int health() const { return m_health; }
    int maxHealth() const { return m_maxHealth; }
    void setHealth(int health) { m_health = health; }
    bool removed() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    bool released() const { return m_released; }
    // A pod also stops drawing its cap.
    void setReleased(bool released);
    bool captured() const { return m_captured; }
    void setCaptured(bool captured) { m_captured = captured; }
    bool collidable() const { return m_collidable; }
    bool shielded() const { return m_shielded; }
    void setShielded(bool shielded) { m_shielded = shielded; }
    bool animating() const { return m_animating; }
    void setAnimating(bool animating) { m_animating = animating; }
    float animationCycle() const { return m_animationCycle; }
    int animTimeScaler() const { return m_animTimeScaler; }
    int ammoDrawingKind() const { return m_ammoDrawingKind; }
    const Vec3d& startPosition() const { return m_startPosition; }
    const Vec3d& startLookAt() const { return m_startLookAt; }
    const Vec3d& startUp() const { return m_startUp; }

    // Set by a homing missile's motion when it picks this entity as its target.
    bool targeted() const { return m_targeted; }
    const std::string& targetingMissile() const { return m_targetingMissile; }
    void setTargeted(bool targeted, std::string missileName = {});
    // The mechanics' own mark of a chosen target.
    std::uint8_t missileTargetMark() const { return m_missileTargetMark; }
    void setMissileTargetMark(std::uint8_t mark) { m_missileTargetMark = mark; }

    EntityMotion* motion() const { return m_motion.get(); }
    EntityGraphic* graphic() const { return m_graphic.get(); }
    EntityWeapon* weapon() const { return m_weapon.get(); }
    EventTarget* brain() const { return m_brain.get(); }
    EntityNavigator* navigator() const { return m_navigator.get(); }
    EventTarget* hitChecker() const { return m_hitChecker.get(); }
    OwnerHandler& owner() const { return *m_ownerHandler; }
    int ownerKind() const;
    const MotionType* motionType() const { return m_motionTypeRecord; }
    // Text effects add their own maneuverer; the entity only keeps it.
    EventTarget* maneuverer() const { return m_maneuverer.get(); }
    void setManeuverer(std::unique_ptr<EventTarget> maneuverer);
    const std::string& timingText() const { return m_timingText; }

    // Passes the pose to the motion; a motion that is then static stops the animation. The
    // result is the graphic's box update.
    bool setPose(double time, const Vec3d& position, const Vec3d& lookAt, const Vec3d& up);

    void render(const DrawContext& context, std::uint32_t debugFlags, double time);
    void renderOverlay(const DrawContext& context, double time);
    // The animation-end callback the world fires when the model stopped playing.
    AnimationCallback* animationCallback() const { return m_animationCallback.get(); }
    void fireAnimationCallback();

    void execEvent(Event& event) override;

    void onOwnerSetEv(OwnerSetEv& event);
    void onEntityCollidedEv(EntityCollidedEv& event);
    void onDamageEv(DamageEv& event);
    void onDestroyBonusEv(DestroyBonusEv& event);
    void onChangeWeightEv(ChangeWeightEv& event);
    void onAnimationOperationEv(AnimationOperationEv& event);
    void onEntityCollidableEv(EntityCollidableEv& event);
    void onChangeHealthEv(ChangeHealthEv& event);
    void onRemoveTargetSetForMissileEv(RemoveTargetSetForMissileEv& event);

private:
    void makeParts(const GraphicTypes& graphicTypes, EventTarget* parent);
    void createAmmoParts(const GraphicTypes& graphicTypes, const Vec3d& position, const Vec3d& direction,
                         Entity* shooter);
    double thinkPeriod() const;
    void drawDebugLines(const DrawContext& context, double time);
    // The timing text of a draw that began at start; format takes the time, name and microseconds.
    void setTimingText(const char* format, double time, std::chrono::steady_clock::time_point start);

    std::string m_name;
    std::string m_type;
    EntityCategory m_category {EntityCategory::OBSTACLE};
    int m_weaponId {unsetWeaponId};
    int m_health {0};
    int m_maxHealth {0};
    bool m_removed {false};
    bool m_released {false};
    bool m_captured {false};
    bool m_collidable {false};
    float m_animationCycle {0};
    int m_ammoDrawingKind {0};
    Vec3d m_startPosition;
    Vec3d m_startLookAt;
    Vec3d m_startUp;
    std::string m_graphicTypeId;
    std::string m_motionTypeId;
    std::string m_brainLibrary;
    std::string m_deployType;
    int m_enemyType {0};
    int m_animTimeScaler {0};
    bool m_shielded {false};
    bool m_animating {false};
    bool m_targeted {false};
    std::string m_targetingMissile;
    std::uint8_t m_missileTargetMark {0};
    std::string m_settingsPath;

    // Parts; the children among them leave this target's children when deleted.
    std::unique_ptr<EntityGraphic> m_graphic;
    std::unique_ptr<AnimationCallback> m_animationCallback;
    std::unique_ptr<EntityMotion> m_motion;
    std::unique_ptr<EventTarget> m_brain;
    std::unique_ptr<OwnerHandler> m_ownerHandler;
    std::unique_ptr<EventTarget> m_maneuverer;
    std::unique_ptr<EntityNavigator> m_navigator;
    std::unique_ptr<EventTarget> m_hitChecker;
    const MotionType* m_motionTypeRecord {nullptr};
    std::unique_ptr<EntityWeapon> m_weapon;
    std::string m_timingText;
};
