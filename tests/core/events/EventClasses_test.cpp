// Every event class of the catalogue: identity, hop budget, default receivers with the
// registries filled and empty, copying, and the constructors that do more than store values.
// What each class must be comes from ExpectedEvents.inc, written apart from the catalogue.

#include "core/runtime/Clock.h"
#include "core/events/Events.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "core/events/Maneuver.h"
#include "core/runtime/StandInTarget.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct ClassCase {
    int id;
    // Points to the literal that the macro makes from the class name, so it needs no owner.
    const char* name;
    // Gives a new default-built event that belongs to the caller.
    std::function<std::unique_ptr<Event>()> make;
    // The event passed in must be of this row's own class, because the copier casts to it without
    // a check.
    std::function<std::unique_ptr<Event>(const Event&)> copy;
};

// Generated from the catalogue itself, so a class missing from the headers fails to compile.
const std::vector<ClassCase>& allClasses() {
    // Built on the first call and shared from then on. The macro uses only the id and the class
    // and swallows the other columns of a row, so those can change without touching this table.
    static const std::vector<ClassCase> cases = {
#define DEDU_EVENT(anId, cls, ...)                                                                           \
    {anId, #cls, [] { return std::unique_ptr<Event>(std::make_unique<cls>()); },                             \
     [](const Event& e) {                                                                                    \
         return std::unique_ptr<Event>(std::make_unique<cls>(static_cast<const cls&>(e)));                   \
     }},
#include "core/events/EventCatalogue.def"
#undef DEDU_EVENT
    };
    return cases;
}

// A class as the design lists it.
struct ExpectedEvent {
    int id;
    const char* name;
    std::int32_t hopBudget;
    // In the order in which the constructor adds them; the tests compare the order too.
    std::vector<std::string> receivers;
};

// The budget of an event whose constructor sets none.
constexpr std::int32_t noBudget = 2147483647;

const std::vector<ExpectedEvent>& expectedEvents() {
    // The rows are pasted in as initialisers, so their fields must follow the order of
    // ExpectedEvent, and any name they use must be declared above.
    static const std::vector<ExpectedEvent> rows = {
#include "core/events/ExpectedEvents.inc"
    };
    return rows;
}

// Gives the first row with this id, or null if there is none. The row lies in a static table, so
// the pointer stays good for the whole run.
const ExpectedEvent* expectedRow(int id) {
    for (const ExpectedEvent& row : expectedEvents()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// The receivers that are slots of the root controller; every other one belongs to the game.
bool isRootSlotName(const std::string& name) {
    // These spellings must match the names in the expected rows. A root slot left out here would
    // be counted as a game receiver, and the test with empty registries would expect too few
    // entries.
    static const std::set<std::string> root = {"Wubker",          "LocalDb",           "GUIEventTarget",
                                               "C3RIdazuHandler", "MultiplayerClient", "CurrentModule",
                                               "Tutorial"};
    return root.count(name) != 0;
}

const char* slotName(Receiver r) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new one. The question mark is left for a value outside the list.
    switch (r) {
    case Receiver::Wubker:
        return "Wubker";
    case Receiver::LocalDb:
        return "LocalDb";
    case Receiver::GUIEventTarget:
        return "GUIEventTarget";
    case Receiver::C3RIdazuHandler:
        return "C3RIdazuHandler";
    case Receiver::MultiplayerClient:
        return "MultiplayerClient";
    case Receiver::CurrentModule:
        return "CurrentModule";
    case Receiver::Tutorial:
        return "Tutorial";
    case Receiver::SpaceManager:
        return "SpaceManager";
    case Receiver::CollisionManager:
        return "CollisionManager";
    case Receiver::PlayerManager:
        return "PlayerManager";
    case Receiver::CockpitViewer:
        return "CockpitViewer";
    case Receiver::InputManager:
        return "InputManager";
    case Receiver::SoundManager:
        return "SoundManager";
    case Receiver::GameCommManager:
        return "GameCommManager";
    case Receiver::WeaponManager:
        return "WeaponManager";
    case Receiver::WLCamera:
        return "WLCamera";
    case Receiver::TutorialGameTree:
        return "TutorialGameTree";
    }
    return "?";
}

std::vector<std::string> targetNames(const Event& event) {
    std::vector<std::string> names;
    for (const EventTarget* t : event.targets()) {
        // A null target still takes its place in the list, which lets a test tell an empty slot
        // from a receiver that was never added.
        names.push_back(t != nullptr ? t->name() : "<empty>");
    }
    return names;
}

// A running game whose every slot holds a target named like the slot.
class FakeGame : public GameRegistry {
public:
    FakeGame() : m_root(nullptr, "GameRoot") {
        // Walks the enumerators by number, so the game's receivers must stay together, with
        // SpaceManager first and TutorialGameTree last. One placed outside that range would get no
        // slot here.
        for (int r = static_cast<int>(Receiver::SpaceManager);
             r <= static_cast<int>(Receiver::TutorialGameTree); ++r) {
            const auto slot = static_cast<Receiver>(r);
            // The name comes from slotName, so targetNames later gives back the very text that the
            // expected rows use.
            m_slots[slot] = std::make_unique<StandInTarget>(&m_root, slotName(slot));
        }
    }
    // A receiver without a slot, such as one of the root's, makes at throw instead of giving null.
    EventTarget* gameSlot(Receiver slot) const override { return m_slots.at(slot).get(); }
    EventTarget& gameRoot() override { return m_root; }

    std::optional<WeaponDisplayInfo> weaponDisplay(int weaponId) const override {
        // Logged before the search, so a lookup of an unknown weapon is recorded too.
        lookedUp.push_back(weaponId);
        // Hands out a copy of the record, or nothing for an unknown id. Checking the count first
        // keeps at from throwing.
        return weapons.count(weaponId) ? std::optional(weapons.at(weaponId)) : std::nullopt;
    }
    int spawnParticle(int effect, const Vec3d& at, Entity* follow) override {
        // Only records the call. The tests read the effect, place and followed entity from the
        // list.
        spawned.push_back({effect, at, follow});
        return 0;
    }

    struct Spawn {
        int effect;
        Vec3d at;
        Entity* follow;
    };
    // Empty at first: a test adds the records it needs before it makes the event.
    std::map<int, WeaponDisplayInfo> weapons;
    // Mutable because weaponDisplay is const and still has to log its calls.
    mutable std::vector<int> lookedUp;
    std::vector<Spawn> spawned;

private:
    // The parent of every slot. It is declared before m_slots, so it is built first and outlives
    // the targets that point to it.
    StandInTarget m_root;
    std::map<Receiver, std::unique_ptr<StandInTarget>> m_slots;
};

class RunningGame {
public:
    // The game is complete before this body runs, so what gets registered is ready for use.
    RunningGame() { setRunningGame(&game); }
    // Runs before the game is destroyed, so the registry never points to a dead one. It sets null
    // and does not restore an earlier game, so two of these must not overlap.
    ~RunningGame() { setRunningGame(nullptr); }
    FakeGame game;
};

// Keeps the root controller's profile reads away from the user's own profile.
class ScopedProfileFolder {
public:
    // The folder already exists when this body runs. The last argument makes setenv replace a
    // value that is already set.
    ScopedProfileFolder() { ::setenv("DEDU_CONFIG_HOME", m_dir.path().c_str(), 1); }
    // A copy would clear the variable in its destructor while the first object still relied on it.
    ScopedProfileFolder(const ScopedProfileFolder&) = delete;
    ScopedProfileFolder& operator=(const ScopedProfileFolder&) = delete;
    // Clears the variable before the folder is deleted, since members go after this body. The
    // variable is removed, not set back to an earlier value.
    ~ScopedProfileFolder() { ::unsetenv("DEDU_CONFIG_HOME"); }

private:
    testsupport::TempDir m_dir;
};

// The root controller with every root slot filled by a target named like the slot.
class FilledRoot {
public:
    FilledRoot() {
        // The client and the module are lent by address and stay members of this object, while the
        // tutorial is handed over together with its ownership.
        root.setMultiplayerClient(&client);
        root.setActiveModule(&module);
        root.setTutorial(std::make_unique<StandInTarget>(&root, "Tutorial"));
    }
    // Declared before the root, so the folder is in place when the root is built and until after
    // it is destroyed.
    ScopedProfileFolder profile;
    // The other four root slots are not set in the constructor above; they are filled by the
    // root's own construction.
    GlobalControl root {nullptr};
    StandInTarget client {nullptr, "MultiplayerClient"};
    StandInTarget module {nullptr, "CurrentModule"};
};

} // namespace

TEST(EventClasses, ExpectedTableHasTheDesignedIds) {
    // 137 classes with ids 0 to 192; these ids name none.
    const std::set<int> gaps = {5,   12,  15,  19,  22,  70,  71,  74,  83,  84,  88,  89,  90,  91,
                                94,  95,  96,  97,  98,  99,  100, 103, 104, 105, 106, 107, 108, 109,
                                113, 116, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 130,
                                131, 134, 135, 136, 137, 146, 147, 150, 154, 156, 175, 179, 180, 184};
    std::set<int> wanted;
    // Of the 193 ids from 0 to 192, the 56 gaps fall out and 137 remain.
    for (int id = 0; id <= 192; ++id) {
        if (gaps.count(id) == 0) {
            wanted.insert(id);
        }
    }
    std::set<int> listed;
    std::set<std::string> names;
    for (const ExpectedEvent& row : expectedEvents()) {
        // The set keeps only one of two equal ids, so a repeat has to be caught at the moment of
        // insertion.
        EXPECT_TRUE(listed.insert(row.id).second) << "id " << row.id << " listed twice";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " listed twice";
    }
    // Equality works both ways: an expected id that is not listed fails, and so does a listed id
    // that belongs to a gap.
    EXPECT_EQ(listed, wanted);
    EXPECT_EQ(expectedEvents().size(), 137u);
}

// The tests below go through the catalogue's classes; this one finds the classes it lacks.
TEST(EventClasses, EveryExpectedClassIsCatalogued) {
    for (const ExpectedEvent& row : expectedEvents()) {
        const EventInfo* info = findEventInfo(row.id);
        // An assertion and not an expectation, because the name is read through the pointer right
        // after it.
        ASSERT_NE(info, nullptr) << row.name << " is missing from the catalogue";
        EXPECT_STREQ(info->name, row.name) << "id " << row.id;
    }
    // Every expected row has been found by now. Provided that no id repeats, equal sizes leave no
    // room for an extra class in the catalogue.
    EXPECT_EQ(eventCatalogue.size(), expectedEvents().size());
}

TEST(EventClasses, IdNameAndHopBudgetMatchTheirCatalogueRow) {
    EXPECT_EQ(eventCatalogue.size(), 137u);
    std::set<int> ids;
    for (const ClassCase& c : allClasses()) {
        // Built without arguments, so the id, name and budget seen below are those that the class
        // itself sets.
        const std::unique_ptr<Event> event = c.make();
        const EventInfo* info = findEventInfo(c.id);
        // Both lookups may give null, and the checks further down read through both pointers.
        ASSERT_NE(info, nullptr) << c.name;
        const ExpectedEvent* row = expectedRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        // Compares what the object reports with the id in its catalogue row, which the class might
        // contradict.
        EXPECT_EQ(event->getId(), c.id) << c.name;
        EXPECT_STREQ(event->getName(), c.name);
        EXPECT_STREQ(event->getName(), row->name);
        EXPECT_STREQ(info->name, c.name);
        EXPECT_EQ(event->hopBudget(), info->hopBudget) << c.name;
        // The second budget check uses the table written apart from the catalogue, so a slip in
        // the catalogue does not confirm itself.
        EXPECT_EQ(event->hopBudget(), row->hopBudget) << c.name;
        // Gathers the ids that the objects report, and so finds two classes that answer with the
        // same one.
        EXPECT_TRUE(ids.insert(event->getId()).second) << "id " << c.id << " repeats";
        EXPECT_GE(c.id, 0);
        EXPECT_LE(c.id, 192);
    }
}

TEST(EventClasses, DefaultReceiversWithEveryRegistrySlotFilled) {
    // Both objects stay in scope during the loop, because receivers are looked up whenever an
    // event is constructed. Their destruction leaves the registry of the running game empty for
    // the next test.
    FilledRoot filled;
    RunningGame running;
    for (const ClassCase& c : allClasses()) {
        const std::unique_ptr<Event> event = c.make();
        const ExpectedEvent* row = expectedRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        // A list comparison: order, number and names must all agree.
        EXPECT_EQ(targetNames(*event), row->receivers) << c.name;
    }
}

TEST(EventClasses, DefaultReceiversWithTheRegistriesEmpty) {
    // States what the test depends on. If either registry were still filled, the events would get
    // real receivers.
    ASSERT_EQ(GlobalControl::current(), nullptr);
    ASSERT_EQ(runningGame(), nullptr);
    for (const ClassCase& c : allClasses()) {
        const std::unique_ptr<Event> event = c.make();
        const ExpectedEvent* row = expectedRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        // Turns the expected row into a number of empty entries. PositionDataMpEv has one root
        // receiver and gives one entry, while SoundEv has none and gives an empty list.
        const auto rootSlots = static_cast<std::size_t>(
            std::count_if(row->receivers.begin(), row->receivers.end(), isRootSlotName));
        // Each root slot leaves an empty entry; no game adds no game receivers at all.
        EXPECT_EQ(targetNames(*event), std::vector<std::string>(rootSlots, "<empty>")) << c.name;
    }
}

TEST(EventClasses, OrderOfReceiversThatHandlersRelyOn) {
    FilledRoot filled;
    RunningGame running;
    using Names = std::vector<std::string>;
    // The inner parentheses are needed, since the preprocessor would otherwise split the braced
    // list at its commas.
    EXPECT_EQ(targetNames(AddWUBEv()), (Names {"Wubker", "LocalDb", "GUIEventTarget"}));
    EXPECT_EQ(targetNames(OpenSeriesPackageEv()), (Names {"Wubker", "LocalDb", "GUIEventTarget"}));
    // LocalDb is served before the Wubker here, unlike in the two events above.
    EXPECT_EQ(targetNames(ExchangeDeduEv()), (Names {"LocalDb", "Wubker", "GUIEventTarget"}));
    // With the Wubker at the end, LocalDb and the GUI have their turn before the catalogue drops
    // the character.
    EXPECT_EQ(targetNames(RemoveWubfromTreeEv()), (Names {"LocalDb", "GUIEventTarget", "Wubker"}));
    EXPECT_EQ(targetNames(ExitGameEv()), (Names {"CurrentModule", "GUIEventTarget", "Tutorial"}));
    EXPECT_EQ(targetNames(OpenAgentEv()), (Names {"GUIEventTarget", "Wubker", "C3RIdazuHandler"}));
    EXPECT_EQ(targetNames(AddPlayerEv()),
              (Names {"PlayerManager", "SpaceManager", "CollisionManager", "InputManager", "WLCamera",
                      "CockpitViewer", "GameCommManager"}));
    EXPECT_EQ(targetNames(MissileHitEv()),
              (Names {"SpaceManager", "SoundManager", "WLCamera", "CollisionManager", "GameCommManager"}));
    EXPECT_EQ(targetNames(PositionDataMpEv()), (Names {"MultiplayerClient"}));
    // 0 and 2 are set by the constructors; an event without a budget of its own has the value of
    // noBudget.
    EXPECT_EQ(SoundEv().hopBudget(), 0);
    EXPECT_EQ(StartSpawnEnemiesEv().hopBudget(), 2);
    EXPECT_EQ(SetCameraModeEv().hopBudget(), 2);
}

TEST(EventClasses, GameReceiversAreLeftOutWhileNoGameRuns) {
    // Leaves out RunningGame on purpose: the root's slots are filled, the game's are not.
    FilledRoot filled;
    EXPECT_FALSE(AddPlayerEv().hasTargets());
    EXPECT_FALSE(SoundEv().hasTargets());
    // The client is a slot of the root, so it is there even with no game running.
    EXPECT_EQ(targetNames(PositionDataMpEv()), std::vector<std::string> {"MultiplayerClient"});
}

TEST(EventClasses, CopyKeepsTargetsFlagsAndBudget) {
    FilledRoot filled;
    RunningGame running;
    for (const ClassCase& c : allClasses()) {
        std::unique_ptr<Event> original = c.make();
        // These two changes set the original apart from a newly made event. A copier that built a
        // new one would lose the 5 and the added null.
        original->setHopBudget(5);
        original->addTarget(nullptr);
        // The copier casts to the class of its row, which holds here because the original came
        // from the maker in that same row.
        const std::unique_ptr<Event> copy = c.copy(*original);
        EXPECT_EQ(copy->getId(), c.id);
        EXPECT_STREQ(copy->getName(), c.name);
        // The targets are compared as pointers: a copy shares the receivers and does not clone
        // them.
        EXPECT_EQ(copy->targets(), original->targets()) << c.name;
        EXPECT_EQ(copy->hopBudget(), 5) << c.name;
    }

    RemoveWubfromTreeEv removed("W1");
    removed.typeId = "T1";
    // These fields belong to the derived class, so they show that the copy reaches past the Event
    // base.
    removed.lastOfType = true;
    StandInTarget receiver(nullptr, "receiver");
    // The constructor found the root slots of the filled root, and this receiver comes after them.
    removed.addTarget(&receiver);
    receiver.execEvent(removed);
    // Without this the later check on the copy could not tell a copied flag from a default one.
    ASSERT_TRUE(removed.executed());
    const RemoveWubfromTreeEv copy(removed);
    EXPECT_EQ(copy.getString(), "W1");
    EXPECT_EQ(copy.typeId, "T1");
    EXPECT_TRUE(copy.lastOfType);
    EXPECT_TRUE(copy.executed());
    EXPECT_EQ(copy.routed(), removed.routed());
}

TEST(EventClasses, UpdateSeriesReachesOnlyTheWubker) {
    // Holds the names in the order in which the recorders finish. It has to outlive the root,
    // whose recorders write to it by reference.
    std::vector<std::string> reached;
    class Recording : public EventTarget {
    public:
        Recording(EventTarget* parent, std::string name, std::vector<std::string>& log)
            : EventTarget(parent, std::move(name)), m_log(log) {}
        void execEvent(Event& event) override {
            // Passes the event on to the base class before logging, so recording does not replace
            // the target's usual work.
            EventTarget::execEvent(event);
            m_log.push_back(name());
        }

    private:
        std::vector<std::string>& m_log;
    };
    // Replaces three of the root's components with recorders. Each maker gets the root under
    // construction and uses it as parent.
    GlobalControlComponents components;
    components.wubker = [&](GlobalControl& root) {
        return std::make_unique<Recording>(&root, "Wubker", reached);
    };
    components.localDb = [&](GlobalControl& root) {
        return std::make_unique<Recording>(&root, "LocalDb", reached);
    };
    components.guiEventTarget = [&](GlobalControl& root) {
        return std::make_unique<Recording>(&root, "GUIEventTarget", reached);
    };
    // Declared before the root so that its profile reads go to an empty temporary folder.
    const ScopedProfileFolder profile;
    GlobalControl root(nullptr, components);
    UpdateSeriesEv event;
    // The event starts at the root, so a delivery to LocalDb or the GUI by way of the root would
    // show up in the log.
    root.execEvent(event);
    EXPECT_EQ(reached, std::vector<std::string> {"Wubker"});
}

TEST(EventClasses, ErrorEvIsThrownAndCaughtByValue) {
    try {
        // Passing by value copies or moves the event into the exception object, so the fields
        // checked below must survive that.
        throw ErrorEv("zip failed", "cannot open a.txt", 1);
    } catch (const ErrorEv& error) {
        EXPECT_EQ(error.getString(), "zip failed");
        EXPECT_EQ(error.text, "cannot open a.txt");
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.getId(), 3);
    }
}

TEST(EventClasses, ConstructorsThatSetMoreThanTheirArguments) {
    const MessageOnGameWndEv message("hello", 2.5, 0x00ff00, 20, 1, 3, 4);
    // The position is not passed in: the constructor chooses both 0 and 120.
    EXPECT_EQ(message.x, 0);
    EXPECT_EQ(message.y, 120);
    EXPECT_EQ(message.effect, 3);
    EXPECT_EQ(message.flags, 4);

    // Shows the two ways to name the music: by file, which leaves the id at -1, or by id.
    EXPECT_EQ(PlayMusicEv("theme.mp3", 0.5).musicId, -1);
    EXPECT_EQ(PlayMusicEv(4, 0.5).musicId, 4);
    EXPECT_EQ(PlayMusicEv().musicId, -1);

    const AddTextureEv texture(42, true, "NoAlpha", "tex.bmp");
    // The numeric id is turned into the event's string.
    EXPECT_EQ(texture.getString(), "42");
    EXPECT_EQ(texture.fileName, "tex.bmp");
    EXPECT_EQ(texture.alphaSource, "NoAlpha");

    const SetManeuverEv toPoint(Vec3d(1, 2, 3), 7, true);
    // 6 is chosen by the constructor that takes a point. The actor and the target name have no
    // meaning in that case and stay empty.
    EXPECT_EQ(toPoint.kind, 6);
    EXPECT_EQ(toPoint.actor, nullptr);
    EXPECT_EQ(toPoint.targetName, "");
    EXPECT_EQ(toPoint.point.position(), Vec3d(1, 2, 3));
    // Covers the three rotation angles, so an angle left unset would be noticed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toPoint.point.orientation().at(i).radians(), 0);
    }

    // The null is typed by the cast. With no entity to take a place from, the placement is the
    // zero vector.
    const ManeuverEndedEv ended(3, static_cast<Entity*>(nullptr), 9);
    EXPECT_EQ(ended.placement.position(), Vec3d::zero);
    EXPECT_EQ(ended.value, 9);

    // Defaults of the constructors without arguments, which are neither zero nor all alike.
    EXPECT_EQ(StartSpawnEnemiesEv().excludedType, -1);
    EXPECT_EQ(LoadGameEv().commMode, 2);
    EXPECT_EQ(LoadWUBToSceneEv().flag, 1);
}

TEST(EventClasses, ControlLoopStepsItsManeuverAtTheClockTime) {
    class CountingManeuver : public Maneuver {
    public:
        // Stores the time instead of steering, so a single list proves that the call came, how
        // often and when.
        void controlStep(double now) override { steps.push_back(now); }
        std::vector<double> steps;
    };
    // Sets the process-wide clock, so the expected time does not depend on when the test runs.
    theClock().reset(12.5);
    CountingManeuver maneuver;
    ControlLoopEv event(&maneuver);
    StandInTarget target(nullptr, "maneuverer");
    // The maneuver is stepped by executing the event, and the time comes from the clock and not
    // from the event's arguments.
    target.execEvent(event);
    EXPECT_EQ(maneuver.steps, std::vector<double> {12.5});

    ControlLoopEv none;
    // With no maneuver the event must pass through quietly; a null dereference would end the test
    // run here.
    target.execEvent(none);
}

TEST(EventClasses, MissileHitStartsTheHitEffectOnlyWhenAsked) {
    // The hit event reaches for the running game while it is being constructed, so the game comes
    // first.
    RunningGame running;
    int marker = 0;
    auto* entity = reinterpret_cast<Entity*>(&marker);
    const MissileHitEv plain("m1", nullptr, entity, 10, Vec3d(4, 9, -2), "ship", false, true);
    // The last two arguments are separate switches: the first of them asks for the effect, the
    // second removes the missile. Here they are false and true, in the next event the reverse.
    EXPECT_TRUE(running.game.spawned.empty());
    EXPECT_TRUE(plain.removeMissile);

    const MissileHitEv withEffect("m2", nullptr, entity, 10, Vec3d(4, 9, -2), "ship", true, false);
    // One entry in all: the first event added none and the second exactly one.
    ASSERT_EQ(running.game.spawned.size(), 1u);
    EXPECT_EQ(running.game.spawned[0].effect, 15);
    // Hit at (4, 9, -2), shown at (4, 1, -2): only the height differs from the hit point.
    EXPECT_EQ(running.game.spawned[0].at, Vec3d(4, 1.0, -2));
    EXPECT_EQ(running.game.spawned[0].follow, nullptr);
    EXPECT_FALSE(withEffect.removeMissile);
    EXPECT_EQ(withEffect.hitEntity, entity);
    EXPECT_EQ(withEffect.getString(), "m2");
}

TEST(EventClasses, MissileHitWithoutAGameSpawnsNothing) {
    // No game is registered, so the wish for an effect is dropped without an error and the event
    // itself is still complete.
    const MissileHitEv hit("m", nullptr, nullptr, 1, Vec3d(1, 2, 3), "", true, false);
    EXPECT_EQ(hit.hitPoint, Vec3d(1, 2, 3));
}

TEST(EventClasses, WeaponDisplayCopiesTheWeaponRecord) {
    RunningGame running;
    running.game.weapons[3] = {"GFX_LASER", "Laser", Vec3d(1.5, -2, 3)};
    // A filled record for weapon 8. Without it, the empty result expected below would prove
    // nothing.
    running.game.weapons[8] = {"GFX_DEFAULT", "Default", Vec3d(1, 1, 1)};
    // Each row gives a weapon, a mirror value and the fields expected from them. Only mirror 1
    // negates x, as 2 shows by leaving 1.5 unchanged. The last two rows come out empty for
    // different reasons: 8 is skipped, 5 is not found.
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
        // The failure text names weapon and mirror, as several rows share a weapon.
        EXPECT_EQ(event.displayGraphic, c.graphic) << c.weapon << "/" << c.mirror;
        EXPECT_EQ(event.displayName, c.name) << c.weapon << "/" << c.mirror;
        EXPECT_EQ(event.offset, c.offset) << c.weapon << "/" << c.mirror;
    }
    // The default weapon is never looked up.
    EXPECT_EQ(std::count(running.game.lookedUp.begin(), running.game.lookedUp.end(), 8), 0);
}

TEST(EventClasses, WeaponDisplayWithoutAGameIsEmpty) {
    // Mirror 1 with no record: the offset must stay at zero even though mirroring is asked for.
    const WeaponDisplaySelectedEv event(3, 1);
    EXPECT_EQ(event.displayName, "");
    EXPECT_EQ(event.offset, Vec3d::zero);
}
