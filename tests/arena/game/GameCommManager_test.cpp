/*
 * Exercises the relay between a networked opponent and the running game by handing it events and
 * looking at what arrives elsewhere: at an entity's motion, the sound manager, the cockpit
 * messages, the root and the multiplayer client. Captures hung as child targets keep copies of the
 * events that pass, and the log shows which requests were refused. Several effects are put off to
 * a timer list, so a test first checks that nothing has happened yet and then ticks the target
 * that holds the list, be it game, root or client. Pose events count only between the start event
 * and the exit event.
 */
#include "arena/game/GameCommManager.h"

#include "arena/parts/EntityMotion.h"
#include "arena/standin/StandInCockpitViewer.h"
#include "arena/world/PlayerManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/TravellingEvents.h"

#include "arena/game/EventCapture.h"
#include "arena/game/GameRootFixture.h"
#include "arena/level/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using leveltest::LogCapture;
using Relay = GameCommManager;

// A multiplayer client in the root's slot: its mode, and the chat lines its timer list delivered.
class FakeClient : public EventTarget, public GameCommManager::Client {
public:
    explicit FakeClient(std::int32_t mode) : EventTarget(nullptr, "MultiplayerClient"), m_mode(mode) {}
    std::int32_t commMode() const override { return m_mode; }
    void execEvent(Event& event) override {
        if (const auto* chat = dynamic_cast<const RemoteChatMessageEv*>(&event)) {
            chats.push_back({chat, chat->text});
        }
        EventTarget::execEvent(event);
    }

    // The pointer serves only for comparing addresses, which tells a copy from the event that was
    // sent. The text is copied out, since the delivered event need not outlive its delivery.
    std::vector<std::pair<const Event*, std::string>> chats;

private:
    std::int32_t m_mode;
};

// The event as a client builds it from the peer's bytes: carrying the received mark.
template <class Ev>
Ev received(Ev sent) {
    // The mark comes out of the round trip through the bytes and is not set by hand. A failed read
    // is reported, yet the default-built event is still returned and the test goes on.
    std::stringbuf bytes;
    sent.serialize(bytes);
    Ev read;
    EXPECT_TRUE(read.deserialize(bytes));
    return read;
}

class GameCommManagerTest : public GameRootFixture {
protected:
    // The base set-up goes first, since the relay is then taken from the game and the input
    // capture hung below it. The relay pointer is borrowed from the game.
    void SetUp() override {
        GameRootFixture::SetUp();
        relay = game->commManager();
        game->addEventTarget(&input);
    }
    // A test's client is a local that is already destroyed here, so the root's pointer to it is
    // cleared before the rest of the teardown runs.
    void TearDown() override {
        root.setMultiplayerClient(nullptr);
        GameRootFixture::TearDown();
    }

    // The game answers in the event itself by filling its player field, which is why the event is
    // a named variable. The field is dereferenced unchecked, so this works only for kinds the game
    // accepts.
    Player& addPlayer(int kind, const std::string& name) {
        AddPlayerEv event(kind, {}, name);
        game->execEvent(event);
        return *event.player;
    }
    // Lets a test pass a temporary, although execEvent takes an lvalue. Anything the relay writes
    // into the event is lost, so queries call the relay directly with a variable of their own.
    void deliver(Event&& event) { relay->execEvent(event); }
    // Events whose class names the relay as their receiver reach it through the game, once.
    void route(Event&& event) { game->execEvent(event); }
    void start() { deliver(StartGameRunEv(0)); }
    const std::vector<StandInCockpitViewer::ShownMessage>& messages() {
        return static_cast<StandInCockpitViewer&>(*game->cockpitViewer()).messages();
    }

    LogCapture logs;
    Relay* relay {nullptr};
    EventCapture<EnableInputEv> input;
};

TEST_F(GameCommManagerTest, ModeComesWithTheLoadAndGoesBackToSinglePlayerAtTheExit) {
    EXPECT_EQ(relay->commMode(), Relay::singlePlayer);
    LoadGameEv load;
    load.commMode = 1;
    deliver(std::move(load));
    EXPECT_EQ(relay->commMode(), 1);
    start();
    EXPECT_TRUE(relay->running());
    deliver(ExitGameEv());
    EXPECT_EQ(relay->commMode(), Relay::singlePlayer);
    EXPECT_FALSE(relay->running());

    // The client's mode, as the game reads it for its start.
    EXPECT_EQ(Relay::clientCommMode(), Relay::singlePlayer);
    FakeClient client(0);
    root.setMultiplayerClient(&client);
    EXPECT_EQ(Relay::clientCommMode(), 0);
    // This target has the client's name but not the Client interface, so it has no mode to ask for
    // and the answer falls back to single player.
    EventTarget modeless(nullptr, "MultiplayerClient");
    root.setMultiplayerClient(&modeless);
    EXPECT_EQ(Relay::clientCommMode(), Relay::singlePlayer);
}

TEST_F(GameCommManagerTest, PosesReachTheNamedEntitysMotionOnlyWhileTheGameRuns) {
    Entity& ship =
        add({.name = "RemoteShip", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    // Hung below the ship's motion, the captures see only what the motion itself receives and
    // passes on to its children.
    EventCapture<Relay::RemotePoseEv> poses;
    EventCapture<PODPositionDataEv> podPoses;
    ship.motion()->addEventTarget(&poses);
    ship.motion()->addEventTarget(&podPoses);

    deliver(Relay::RemotePoseEv("RemoteShip", Vec3d(1, 2, 3)));
    route(PODPositionDataEv(0, "Nowhere"));
    EXPECT_TRUE(poses.seen.empty());

    start();
    // The world's lookup ignores letter case.
    deliver(Relay::RemotePoseEv("remoteship", Vec3d(1, 2, 3), Vec3d(0, 0, 1), 4.5));
    route(PODPositionDataEv(4.5, "REMOTESHIP", Vec3d(7, 8, 9)));
    ASSERT_EQ(poses.seen.size(), 1u);
    EXPECT_EQ(poses.seen[0].position, Vec3d(1, 2, 3));
    ASSERT_EQ(podPoses.seen.size(), 1u);
    EXPECT_EQ(podPoses.seen[0].position, Vec3d(7, 8, 9));

    deliver(Relay::RemotePoseEv("Gone"));
    route(PODPositionDataEv(0, "GonePod"));
    deliver(ExitGameEv());
    deliver(Relay::RemotePoseEv("RemoteShip"));
    route(PODPositionDataEv(0, "Late"));
    EXPECT_EQ(poses.seen.size(), 1u);
    EXPECT_EQ(podPoses.seen.size(), 1u);

    const std::string errors = LogCapture::errors();
    EXPECT_EQ(LogCapture::count(errors, "GameCommManager::onPositionDataEv no entity for id: Gone"), 1);
    EXPECT_EQ(LogCapture::count(errors, "GameCommManager::onPODPositionDataEv no entity for id: GonePod"), 1);
    // Exactly two lines: the pod poses for Nowhere before the start and Late after the exit name
    // no entity either, but outside a run they are dropped without a report.
    EXPECT_EQ(LogCapture::count(errors, "no entity for id:"), 2);
}

TEST_F(GameCommManagerTest, RemoteHitIsAppliedAtTheNextTickAndCountsForTheOpponentOnlyByName) {
    Player& me = addPlayer(Player::local, "Me");
    Player& rival = addPlayer(Player::opponent, "Rival");
    Entity& rock = add({.name = "Rock_1"});
    EventCapture<MissileHitEv> hits;
    game->soundManager()->addEventTarget(&hits);

    // Only the opponent's own name credits the opponent. Stranger matches no player and the hit
    // falls to the local one, just as for Me.
    const std::pair<std::string, Player*> cases[] = {{"Rival", &rival}, {"Me", &me}, {"Stranger", &me}};
    for (const auto& [shooter, expected] : cases) {
        // Emptied for each case, so that a size of one and the first element belong to the hit
        // just sent.
        hits.seen.clear();
        deliver(Relay::RemoteMissileHitEv(25, "Missile_7", Vec3d(1, 0, 2), "rock_1", shooter));
        EXPECT_TRUE(hits.seen.empty()) << "applied inside the remote event's delivery";
        game->tick();
        ASSERT_EQ(hits.seen.size(), 1u) << shooter;
        const MissileHitEv& hit = hits.seen[0];
        EXPECT_EQ(hit.player, expected) << shooter;
        EXPECT_EQ(hit.hitEntity, &rock);
        EXPECT_EQ(hit.missileName, "Missile_7");
        EXPECT_EQ(hit.damage, 25);
        EXPECT_EQ(hit.hitPoint, Vec3d(1, 0, 2));
        // The name comes from the entity that was found, not from the message, which spelt it
        // rock_1.
        EXPECT_EQ(hit.hitEntityName, "Rock_1");
        EXPECT_TRUE(hit.removeMissile);
        EXPECT_TRUE(hit.remote);
    }

    hits.seen.clear();
    // The shooter is known but the entity is not, so no hit is queued and the tick brings nothing.
    deliver(Relay::RemoteMissileHitEv(25, "Missile_8", Vec3d(), "Nowhere", "Rival"));
    game->tick();
    EXPECT_TRUE(hits.seen.empty());
    EXPECT_EQ(LogCapture::count(
                  LogCapture::errors(),
                  "GameCommManager::onRemoteMissileHitEv ett (or pPlayer) not valid - return. Nowhere"),
              1);
}

TEST_F(GameCommManagerTest, PlayerQueryIsFilledOnlyForAnEntityThatExists) {
    Player& me = addPlayer(Player::local, "Me");
    Player& rival = addPlayer(Player::opponent, "Rival");
    Entity& ship =
        add({.name = "RivalShip", .type = "SPACESHIP", .graphic = "GT_Ship", .motion = "MTP_DINAMIC"});
    Entity& missile = add({.name = "Missile_1"});
    // Gives the missile an owner, so that the query below has something to report besides player
    // and entity.
    OwnerSetEv owner;
    owner.owner = &ship;
    owner.ownerKind = Player::opponent;
    missile.execEvent(owner);

    Relay::PlayerQueryEv byRival("Rival", "missile_1");
    relay->execEvent(byRival);
    EXPECT_EQ(byRival.player, &rival);
    EXPECT_EQ(byRival.owner, &ship);
    EXPECT_EQ(byRival.entity, &missile);

    Relay::PlayerQueryEv byOther("Someone", "RivalShip");
    relay->execEvent(byOther);
    EXPECT_EQ(byOther.player, &me);
    EXPECT_EQ(byOther.entity, &ship);

    // The entity decides: although Rival is a known player, the player field stays null as well.
    Relay::PlayerQueryEv missing("Rival", "Nowhere");
    relay->execEvent(missing);
    EXPECT_EQ(missing.player, nullptr);
    EXPECT_EQ(missing.entity, nullptr);
}

TEST_F(GameCommManagerTest, LocalChatLinesReachTheClientAsACopyAndReceivedOnesAreNotSentBack) {
    // Without a client in the root's slot, a typed line has to pass without any effect.
    RemoteChatMessageEv unheard("nobody listens");
    relay->execEvent(unheard);

    FakeClient client(0);
    root.setMultiplayerClient(&client);
    RemoteChatMessageEv typed("hello there");
    relay->execEvent(typed);
    EXPECT_TRUE(client.chats.empty()) << "due at the client's next tick";
    RemoteChatMessageEv fromPeer = received(RemoteChatMessageEv("hi back"));
    relay->execEvent(fromPeer);

    client.tick();
    ASSERT_EQ(client.chats.size(), 1u);
    EXPECT_EQ(client.chats[0].second, "hello there");
    EXPECT_NE(client.chats[0].first, &typed);
    // An empty timer list shows that the received line was never queued, rather than merely being
    // due later.
    EXPECT_EQ(client.timerCount(), 0u);
}

TEST_F(GameCommManagerTest, PeersStartShowsTheGoMessageAndEnablesInputButTheOwnAnnouncementDoesNothing) {
    // The third colour value is beyond a byte and the height has a fraction, so both conversions
    // show in the message: 300 becomes 44 and 40.9 becomes 40.
    writeGameSettings("MessageFontColor=10, 20, 300\nMessageFontHeight=40.9\n");
    // Built here and not read from bytes, this event lacks the received mark and so counts as the
    // player's own announcement.
    deliver(RemoteGameStartedRunEv(0));
    game->tick();
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(input.seen.empty());

    deliver(received(RemoteGameStartedRunEv(0)));
    ASSERT_EQ(input.seen.size(), 1u);
    EXPECT_EQ(input.seen[0].on, 1);
    EXPECT_TRUE(messages().empty()) << "shown at the game's next tick";
    game->tick();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Go and collect the Dedu!");
    EXPECT_EQ(messages()[0].duration, 2.5);
    // Each colour value is cut to a byte: 300 gives 44.
    EXPECT_EQ(messages()[0].colour, 10 + 20 * 256 + 44 * 65536);
    EXPECT_EQ(messages()[0].size, 40);
}

TEST_F(GameCommManagerTest, OpponentLeavingEndsTheGameAsWonOnce) {
    addPlayer(Player::opponent, "Rival");
    EventCapture<GameOverEv> gameOver;
    root.addEventTarget(&gameOver);
    int flagged = 0;
    // The callback runs during the delivery itself, so the count is already one before any tick.
    relay->onGameOver = [&] { ++flagged; };

    at(10);
    deliver(Relay::OpponentLeftEv());
    ASSERT_EQ(input.seen.size(), 1u);
    EXPECT_EQ(input.seen[0].on, 0);
    EXPECT_EQ(flagged, 1);
    EXPECT_TRUE(relay->opponentLeft());

    game->tick();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Game over");
    EXPECT_EQ(messages()[0].duration, 3.0);
    EXPECT_EQ(messages()[0].colour, 0);
    EXPECT_EQ(messages()[0].size, 54);
    at(11);
    game->tick();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].time, 11);
    EXPECT_EQ(messages()[1].text, "Rival Escaped!");
    EXPECT_EQ(messages()[1].duration, 2.0);
    EXPECT_EQ(messages()[1].size, 35);
    EXPECT_EQ(messages()[1].y, 180);

    // The end of the game waits in the root's timer list, unlike the messages, which came with the
    // game's ticks.
    root.tick();
    ASSERT_EQ(gameOver.seen.size(), 1u);
    EXPECT_EQ(gameOver.seen[0].reason, 3);

    // A second departure must change nothing, so both lists are ticked again before the counts are
    // compared.
    deliver(Relay::OpponentLeftEv());
    game->tick();
    root.tick();
    EXPECT_EQ(input.seen.size(), 1u);
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(gameOver.seen.size(), 1u);
    // The capture is a local and the root a fixture member that outlives it, so it has to be taken
    // out before the test returns.
    root.removeEventTarget(&gameOver);
}

} // namespace
