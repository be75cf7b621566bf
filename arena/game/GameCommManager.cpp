/*
 * Translates between a running game and an optional multiplayer client. Incoming events arrive
 * through execEvent: those with a registered handler are dispatched by the base class, and the
 * remaining contract events by id afterwards. Names in the peer's events are looked up in the
 * game's world and player manager, and the effects are passed to an entity's motion, queued on a
 * timer or sent into the game. Local chat lines take the other way, onto the client's timer. The
 * start and exit events switch the running flag, which decides whether poses are applied.
 */
#include "arena/game/GameCommManager.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"

#include <cstdint>
#include <memory>

namespace {

// Writes to the error log in every case and to the trace as well when tracing is on.
void logLine(const std::string& line) {
    logError(line);
    if (traceEnabled()) {
        traceLine(line);
    }
}

// Without a current root the text is empty, so messages are still built, only without their
// wording.
std::string text(const std::string& id) {
    const GlobalControl* root = GlobalControl::current();
    return root != nullptr ? root->getText(id) : std::string();
}

// Message style values of the relay's messages: slot, effect and flags.
constexpr int messageSlot = 0;
constexpr int messageEffect = 8;
constexpr int messageFlags = 1;

std::unique_ptr<MessageOnGameWndEv> message(std::string line, double seconds, int colour, int height) {
    return std::make_unique<MessageOnGameWndEv>(std::move(line), seconds, colour, height, messageSlot,
                                                messageEffect, messageFlags);
}

} // namespace

// The order of the fields is the wire format; deserialize has to read them in exactly this order.
void GameCommManager::RemotePoseEv::serialize(std::streambuf& stream) {
    writeString(entityName, stream);
    writeVector(position, stream);
    writeVector(lookAt, stream);
    writeDouble(time, stream);
    writeInt(flag, stream);
}

bool GameCommManager::RemotePoseEv::deserialize(std::streambuf& stream) {
    // Reading stops at the first field that fails, so after a false result the earlier fields are
    // already overwritten and the later ones keep their old values.
    return readString(entityName, stream) && readVector(position, stream) && readVector(lookAt, stream) &&
           readDouble(time, stream) && readInt(flag, stream);
}

void GameCommManager::RemoteMissileHitEv::serialize(std::streambuf& stream) {
    writeInt(number, stream);
    writeString(missileName, stream);
    writeVector(point, stream);
    writeString(targetName, stream);
    writeString(shooterName, stream);
}

bool GameCommManager::RemoteMissileHitEv::deserialize(std::streambuf& stream) {
    // Follows the order of serialize, with the number first; as with the pose, a failed read
    // leaves the event partly filled.
    return readInt(number, stream) && readString(missileName, stream) && readVector(point, stream) &&
           readString(targetName, stream) && readString(shooterName, stream);
}

int GameCommManager::clientCommMode() {
    const GlobalControl* root = GlobalControl::current();
    // The slot holds a plain event target, so the cast finds out whether it also offers a mode. No
    // root, no client and a client without a mode all end in singlePlayer.
    const auto* client = root != nullptr ? dynamic_cast<const Client*>(root->multiplayerClient()) : nullptr;
    return client != nullptr ? client->commMode() : singlePlayer;
}

GameCommManager::GameCommManager(VGGame& game) : EventTarget(&game, "GameCommManager"), m_game(game) {
    traceLine("GameCommManager()");
    on<&GameCommManager::onStartGameRunEv>();
    on<&GameCommManager::onLoadGameEv>();
    on<&GameCommManager::onExitGameEv>();
    on<&GameCommManager::onRemoteChatMessageEv>();
    on<&GameCommManager::onRemoteGameStartedRunEv>();
    on<&GameCommManager::onPODPositionDataEv>();
}

// The base class runs first and serves the handlers registered in the constructor; the switch
// handles the contract events that are not registered there.
void GameCommManager::execEvent(Event& event) {
    EventTarget::execEvent(event);
    // The contract's events without a class are told apart by id; one of another class that
    // happens to carry the id is left alone.
    switch (event.getId()) {
    case RemotePoseEv::id:
        if (auto* pose = dynamic_cast<RemotePoseEv*>(&event)) {
            onPositionDataEv(*pose);
        }
        break;
    case OpponentLeftEv::id:
        // Nothing of it is read: the hub's partner-lost event means the same here.
        onRemotePlayerLeftEv(static_cast<OpponentLeftEv&>(event));
        break;
    case PlayerQueryEv::id:
        if (auto* query = dynamic_cast<PlayerQueryEv*>(&event)) {
            fillPlayerEvent(*query);
        }
        break;
    case RemoteMissileHitEv::id:
        if (auto* hit = dynamic_cast<RemoteMissileHitEv*>(&event)) {
            onRemoteMissileHitEv(*hit);
        }
        break;
    default:
        break;
    }
}

void GameCommManager::onStartGameRunEv(StartGameRunEv& /*event*/) {
    m_running = true;
}

void GameCommManager::onLoadGameEv(LoadGameEv& event) {
    m_commMode = event.commMode;
}

// Once the flag is down, poses still arriving from the peer are dropped without a log line.
void GameCommManager::onExitGameEv(ExitGameEv& /*event*/) {
    m_commMode = singlePlayer;
    m_running = false;
}

Entity* GameCommManager::entityNamed(const std::string& name) const {
    const SpaceManager* world = m_game.world();
    return world != nullptr ? world->getEntityByName(name) : nullptr;
}

Player* GameCommManager::playerNamed(const std::string& name) const {
    const PlayerManager* players = m_game.playerManager();
    if (players == nullptr) {
        return nullptr;
    }
    Player* opponent = players->opponent();
    // Any name other than the opponent's gives the local player, unknown names included. The
    // result is null only without a player manager or when the chosen record itself is missing.
    return opponent != nullptr && opponent->name == name ? opponent : players->localPlayer();
}

void GameCommManager::forwardPose(Event& event, const std::string& name, const char* caller) {
    // Poses that come before the start or after the end belong to no running game.
    if (!m_running) {
        return;
    }
    Entity* entity = entityNamed(name);
    // An entity can exist without a motion part, and then there is nothing that could apply the
    // pose; both cases are logged with the name that was asked for.
    if (entity == nullptr || entity->motion() == nullptr) {
        logLine(std::string("GameCommManager::") + caller + " no entity for id:" + " " + name);
        return;
    }
    // The event is handed on as it is, so one path serves both kinds of pose and the motion part
    // tells them apart.
    entity->motion()->execEvent(event);
}

void GameCommManager::onPositionDataEv(RemotePoseEv& event) {
    forwardPose(event, event.entityName, "onPositionDataEv");
}

void GameCommManager::onPODPositionDataEv(PODPositionDataEv& event) {
    forwardPose(event, event.name, "onPODPositionDataEv");
}

void GameCommManager::onRemoteMissileHitEv(RemoteMissileHitEv& event) {
    Player* shooter = playerNamed(event.shooterName);
    Entity* target = entityNamed(event.targetName);
    // The hit event carries pointers to the shooter and the target, so both must be found first;
    // otherwise the hit is logged and dropped.
    if (shooter == nullptr || target == nullptr) {
        logLine("GameCommManager::onRemoteMissileHitEv ett (or pPlayer) not valid - return." +
                std::string(" ") + event.targetName);
        return;
    }
    auto hit = std::make_unique<MissileHitEv>(event.missileName, shooter, target, event.number, event.point,
                                              target->name(), true, true);
    hit->remote = true;
    // Applied at the game's next tick, not inside the delivery of the remote event.
    m_game.addTimer(std::move(hit), 0.0, 0);
}

// The answer is written into the query itself, so the sender can read it as soon as execEvent
// returns. Without a matching entity the fields stay untouched, and a fresh query keeps its null
// pointers.
void GameCommManager::fillPlayerEvent(PlayerQueryEv& event) {
    Entity* entity = entityNamed(event.entityName);
    if (entity == nullptr) {
        return;
    }
    event.player = playerNamed(event.playerName);
    event.owner = entity->owner().owner();
    event.entity = entity;
}

void GameCommManager::onRemoteChatMessageEv(RemoteChatMessageEv& event) {
    // A line read from the peer's bytes is the cockpit's to show; sending it back would echo it.
    if (event.wasRead()) {
        return;
    }
    const GlobalControl* root = GlobalControl::current();
    if (EventTarget* client = root != nullptr ? root->multiplayerClient() : nullptr) {
        // A new event is made from the text because the timer takes ownership, while the incoming
        // one belongs to its sender.
        client->addTimer(std::make_unique<RemoteChatMessageEv>(event.text), 0.0, 0);
    }
}

GameCommManager::MessageLook GameCommManager::messageLook() const {
    const IniFile& settings = m_game.settings();
    const Vec3d rgb = settings.readVector(settingsSection, "MessageFontColor", Vec3d(0, 0, 0));
    const auto byte = [](double value) {
        // Fractions are cut off and the value wraps at 256, so 300 becomes 44 and cannot spill
        // into the next colour.
        return static_cast<int>(static_cast<std::uint8_t>(static_cast<int>(value)));
    };
    MessageLook look;
    // Red takes the lowest byte, then green, then blue: (255, 128, 0) gives 255 + 128 * 256 =
    // 33023.
    look.colour = byte(rgb.x) + byte(rgb.y) * 256 + byte(rgb.z) * 65536;
    look.height =
        static_cast<int>(settings.readFloat(settingsSection, "MessageFontHeight", defaultFontHeight));
    return look;
}

void GameCommManager::onRemoteGameStartedRunEv(RemoteGameStartedRunEv& event) {
    // The game's own announcement of its start passes here too, unmarked.
    if (!event.wasRead()) {
        return;
    }
    const MessageLook look = messageLook();
    // A due time of 0.0 has already passed, so the message appears at the next tick.
    m_game.addTimer(message(text("GOGETWUBS"), startMessageSeconds, look.colour, look.height), 0.0, 0);
    EnableInputEv input(1);
    input.setHopBudget(1);
    m_game.execEvent(input);
}

void GameCommManager::onRemotePlayerLeftEv(OpponentLeftEv& /*event*/) {
    // A second notice would queue the messages and the game-over event again.
    if (m_opponentLeft) {
        return;
    }
    const MessageLook look = messageLook();
    m_game.addTimer(message(text("GAMEOVER"), gameOverMessageSeconds, look.colour, look.height), 0.0, 0);

    const PlayerManager* players = m_game.playerManager();
    const Player* opponent = players != nullptr ? players->opponent() : nullptr;
    // The name comes first, then the translated word; without an opponent record the line starts
    // with the space. The height is cut to a whole number: 54 * 0.66 = 35.64 gives 35.
    auto escaped =
        message((opponent != nullptr ? opponent->name : std::string()) + " " + text("Escaped"),
                escapedMessageSeconds, look.colour, static_cast<int>(look.height * escapedFontScale));
    escaped->x = 0;
    escaped->y = escapedMessageY;
    // Timers take a point in game time, not a delay, so the clock's time is added to show this
    // line one second after the first.
    m_game.addTimer(std::move(escaped), theClock().time() + escapedMessageDelay, 0);

    EnableInputEv input(0);
    input.setHopBudget(1);
    m_game.execEvent(input);

    if (GlobalControl* root = GlobalControl::current()) {
        // Queued on the root instead of executed here, so the game is not ended while this event
        // is still being delivered.
        root->addTimer(std::make_unique<GameOverEv>(opponentLeftReason), 0.0, 0);
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (onGameOver) {
        onGameOver();
    }
    m_opponentLeft = true;
}
