// The event constructors that do more than store their arguments: computed fields, the hit
// effect, the weapon record copied from the running game, and the error event thrown by value.

#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/GameEvents.h"
#include "core/events/Maneuver.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/events/RegistryFixtures.h"
#include "core/runtime/Clock.h"
#include "core/runtime/StandInTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace eventtests;

TEST(EventClasses, ErrorEvIsThrownAndCaughtByValue) {
    try {
        throw ErrorEv("zip failed", "cannot open a.txt", 1);
    } catch (const ErrorEv& error) {
        // The first argument becomes the event's string and the second its text; they are easy to
        // swap, as both are strings.
        EXPECT_EQ(error.getString(), "zip failed");
        EXPECT_EQ(error.text, "cannot open a.txt");
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.getId(), 3);
    }
}

TEST(EventClasses, ConstructorsThatSetMoreThanTheirArguments) {
    const MessageOnGameWndEv message("hello", 2.5, 0x00ff00, 20, 1, 3, 4);
    // Neither 0 nor 120 is among the arguments: the constructor sets the position itself.
    EXPECT_EQ(message.x, 0);
    EXPECT_EQ(message.y, 120);
    EXPECT_EQ(message.effect, 3);
    EXPECT_EQ(message.flags, 4);

    // A file name alone leaves the music id at -1, while the overload that takes a number stores
    // that number.
    EXPECT_EQ(PlayMusicEv("theme.mp3", 0.5).musicId, -1);
    EXPECT_EQ(PlayMusicEv(4, 0.5).musicId, 4);
    EXPECT_EQ(PlayMusicEv().musicId, -1);
    // The music id travels in the event itself, even when the event is posted and its sender gone.
    EXPECT_EQ(AddMusicEv("theme.mp3").musicId, -1);
    EXPECT_EQ(AddMusicEv("theme.mp3", 3).musicId, 3);

    const AddTextureEv texture(42, true, "NoAlpha", "tex.bmp");
    // The number 42 travels as the event's string, so a receiver reads it back as text.
    EXPECT_EQ(texture.getString(), "42");
    EXPECT_EQ(texture.fileName, "tex.bmp");
    EXPECT_EQ(texture.alphaSource, "NoAlpha");

    const SetManeuverEv toPoint(Vec3d(1, 2, 3), 7, true);
    // The kind is not an argument: giving a point instead of an actor or a named target selects 6
    // and leaves the other two empty.
    EXPECT_EQ(toPoint.kind, 6);
    EXPECT_EQ(toPoint.actor, nullptr);
    EXPECT_EQ(toPoint.targetName, "");
    EXPECT_EQ(toPoint.point.position(), Vec3d(1, 2, 3));
    // A bare point has no direction, so all three angles must be zero and not left unset.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toPoint.point.orientation().at(i).radians(), 0);
    }

    // The cast gives the null a definite pointer type. A null entity is accepted and leaves the
    // placement at the origin.
    const ManeuverEndedEv ended(3, static_cast<Entity*>(nullptr), 9);
    EXPECT_EQ(ended.placement.position(), Vec3d::zero);
    EXPECT_EQ(ended.value, 9);

    EXPECT_EQ(StartSpawnEnemiesEv().excludedType, -1);
    EXPECT_EQ(LoadGameEv().commMode, 2);
    EXPECT_EQ(LoadWUBToSceneEv().flag, 1);
}

TEST(EventClasses, ControlLoopStepsItsManeuverAtTheClockTime) {
    class CountingManeuver : public Maneuver {
    public:
        // Keeps every time it is called with, so the test sees both the number of steps and their
        // times.
        void controlStep(double now) override { steps.push_back(now); }
        std::vector<double> steps;
    };
    // The clock is shared by the whole process, so it is set here to a known time. 12.5 has an
    // exact binary form, which lets the steps be compared with plain equality.
    theClock().reset(12.5);
    CountingManeuver maneuver;
    ControlLoopEv event(&maneuver);
    StandInTarget target(nullptr, "maneuverer");
    // Building the event steps nothing; the step is taken when a target executes it.
    target.execEvent(event);
    EXPECT_EQ(maneuver.steps, std::vector<double> {12.5});

    // An event without a maneuver must do nothing when executed. There is nothing to compare:
    // getting past the call is the check.
    ControlLoopEv none;
    target.execEvent(none);
}

TEST(EventClasses, MissileHitStartsTheHitEffectOnlyWhenAsked) {
    // Has to exist before the events are built, because the effect is started by the constructor
    // and not when the event is executed.
    RunningGame running;
    int marker = 0;
    // Serves only as an address to compare. It points to an int, so nothing may read an Entity
    // through it.
    auto* entity = reinterpret_cast<Entity*>(&marker);
    const MissileHitEv plain("m1", nullptr, entity, 10, Vec3d(4, 9, -2), "ship", false, true);
    EXPECT_TRUE(running.game.spawned.empty());
    EXPECT_TRUE(plain.removeMissile);

    const MissileHitEv withEffect("m2", nullptr, entity, 10, Vec3d(4, 9, -2), "ship", true, false);
    // Stops the test if the list is empty, as the lines below index its first entry.
    ASSERT_EQ(running.game.spawned.size(), 1u);
    EXPECT_EQ(running.game.spawned[0].effect, 15);
    // The effect keeps x and z of the hit point, but its height is 1.0 and not the 9 that was
    // passed.
    EXPECT_EQ(running.game.spawned[0].at, Vec3d(4, 1.0, -2));
    EXPECT_EQ(running.game.spawned[0].follow, nullptr);
    EXPECT_FALSE(withEffect.removeMissile);
    EXPECT_EQ(withEffect.hitEntity, entity);
    EXPECT_EQ(withEffect.getString(), "m2");
}

TEST(EventClasses, MissileHitWithoutAGameSpawnsNothing) {
    // Asks for the effect while no game is registered. The constructor has to notice the missing
    // game and still store the hit point.
    const MissileHitEv hit("m", nullptr, nullptr, 1, Vec3d(1, 2, 3), "", true, false);
    EXPECT_EQ(hit.hitPoint, Vec3d(1, 2, 3));
}

TEST(EventClasses, WeaponDisplayCopiesTheWeaponRecord) {
    RunningGame running;
    running.game.weapons[3] = {"GFX_LASER", "Laser", Vec3d(1.5, -2, 3)};
    running.game.weapons[8] = {"GFX_DEFAULT", "Default", Vec3d(1, 1, 1)};
    // Mirror 1 turns the sign of x alone, so 1.5 becomes -1.5, while 0 and 2 leave the offset as
    // stored. Weapon 8 has a record but comes out empty, and weapon 5 has no record at all.
    const struct {
        int weapon;
        int mirror;
        const char* graphic;
        const char* name;
        Vec3d offset;
    } cases[] = {
        {3, 0, "GFX_LASER", "Laser", Vec3d(1.5, -2, 3)},
        {3, 1, "GFX_LASER", "Laser", Vec3d(-1.5, -2, 3)},
        {3, 2, "GFX_LASER", "Laser", Vec3d(1.5, -2, 3)},
        {8, 1, "", "", Vec3d::zero},
        {5, 1, "", "", Vec3d::zero},
    };
    for (const auto& c : cases) {
        const WeaponDisplaySelectedEv event(c.weapon, c.mirror);
        EXPECT_EQ(event.weaponType, c.weapon);
        EXPECT_EQ(event.displayGraphic, c.graphic) << c.weapon << "/" << c.mirror;
        EXPECT_EQ(event.displayName, c.name) << c.weapon << "/" << c.mirror;
        EXPECT_EQ(event.offset, c.offset) << c.weapon << "/" << c.mirror;
    }
    // The default weapon is never looked up.
    EXPECT_EQ(std::count(running.game.lookedUp.begin(), running.game.lookedUp.end(), 8), 0);
}

TEST(EventClasses, WeaponDisplayWithoutAGameIsEmpty) {
    // Weapon 3 has a record in the test above, but with no game there is nowhere to read it from.
    const WeaponDisplaySelectedEv event(3, 1);
    EXPECT_EQ(event.displayName, "");
    EXPECT_EQ(event.offset, Vec3d::zero);
}
