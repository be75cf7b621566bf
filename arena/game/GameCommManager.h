#pragma once
// The running game's relay to an optional multiplayer client: keeps the game's communication
// mode, hands local chat lines to the client and applies what the peer sends (poses, missile
// hits, its start and departure). Also fixes the events of the client contract that have no
// catalogue class.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class Entity;
class ExitGameEv;
class LoadGameEv;
class PODPositionDataEv;
class Player;
class RemoteChatMessageEv;
class RemoteGameStartedRunEv;
class StartGameRunEv;
class VGGame;

class GameCommManager : public EventTarget {
public:
    static constexpr int singlePlayer = 2;
    static constexpr char settingsSection[] = "Main Settings";
    static constexpr double defaultFontHeight = 54.0;
    static constexpr double startMessageSeconds = 2.5;
    static constexpr double gameOverMessageSeconds = 3.0;
    static constexpr double escapedMessageSeconds = 2.0;
    static constexpr double escapedMessageDelay = 1.0;
    static constexpr double escapedFontScale = 0.66;
    static constexpr int escapedMessageY = 180;
    static constexpr int opponentLeftReason = 3;

    // What a client in GlobalControl's slot offers beyond being an event target.
    class Client {
    public:
        virtual ~Client() = default;
        // 0 or 1 for a multiplayer game (1 waits for the opponent), 2 for a single player.
        virtual std::int32_t commMode() const = 0;
    };
    // The mode of the client in GlobalControl's slot; singlePlayer without one, or for a client
    // that offers no mode.
    static int clientCommMode();

    // The contract's events without a catalogue class, as this relay reads them. A client builds
    // them from the peer's bytes and delivers them into the game.
    // 89: a remote pose. The same bytes as PositionDataMpEv, so a peer's 93 reads as an 89; the
    // entity's motion part applies it.
    class RemotePoseEv : public Event {
    public:
        static constexpr int id = 89;
        explicit RemotePoseEv(std::string anEntityName = {}, const Vec3d& aPosition = {},
                              const Vec3d& aLookAt = {}, double aTime = 0, std::int32_t aFlag = 0)
            : Event(id, "RemotePoseEv"), entityName(std::move(anEntityName)), position(aPosition),
              lookAt(aLookAt), time(aTime), flag(aFlag) {}
        void serialize(std::streambuf& stream) override;
        [[nodiscard]] bool deserialize(std::streambuf& stream) override;
        std::string getString() const { return entityName; }

        std::string entityName;
        Vec3d position;
        Vec3d lookAt;
        double time {0};
        std::int32_t flag {0};
    };
    // 94: the opponent has left; nothing is read.
    class OpponentLeftEv : public Event {
    public:
        static constexpr int id = 94;
        OpponentLeftEv() : Event(id, "OpponentLeftEv") {}
    };
    // 98: a player query, answered in its three result fields; nothing is filled when no entity
    // has the name.
    class PlayerQueryEv : public Event {
    public:
        static constexpr int id = 98;
        explicit PlayerQueryEv(std::string aPlayerName = {}, std::string anEntityName = {})
            : Event(id, "PlayerQueryEv"), playerName(std::move(aPlayerName)),
              entityName(std::move(anEntityName)) {}

        std::string playerName;
        std::string entityName;
        Player* player {nullptr};
        Entity* owner {nullptr};
        Entity* entity {nullptr};
    };
    // 99: a missile hit that happened at the peer.
    class RemoteMissileHitEv : public Event {
    public:
        static constexpr int id = 99;
        explicit RemoteMissileHitEv(std::int32_t aNumber = 0, std::string aMissileName = {},
                                    const Vec3d& aPoint = {}, std::string aTargetName = {},
                                    std::string aShooterName = {})
            : Event(id, "RemoteMissileHitEv"), number(aNumber), missileName(std::move(aMissileName)),
              point(aPoint), targetName(std::move(aTargetName)), shooterName(std::move(aShooterName)) {}
        void serialize(std::streambuf& stream) override;
        [[nodiscard]] bool deserialize(std::streambuf& stream) override;

        std::int32_t number {0};
        std::string missileName;
        Vec3d point;
        std::string targetName;
        std::string shooterName;
    };

    // A child of the game: the game adds it to its children and deletes it with its other parts.
    explicit GameCommManager(VGGame& game);

    void execEvent(Event& event) override;

    int commMode() const { return m_commMode; }
    bool running() const { return m_running; }
    bool opponentLeft() const { return m_opponentLeft; }
    // Set by the game: raises its game-over flag when the opponent's departure ends the game.
    std::function<void()> onGameOver;

    void onStartGameRunEv(StartGameRunEv& event);
    void onLoadGameEv(LoadGameEv& event);
    void onExitGameEv(ExitGameEv& event);
    void onPositionDataEv(RemotePoseEv& event);
    void onPODPositionDataEv(PODPositionDataEv& event);
    void onRemotePlayerLeftEv(OpponentLeftEv& event);
    void fillPlayerEvent(PlayerQueryEv& event);
    void onRemoteMissileHitEv(RemoteMissileHitEv& event);
    void onRemoteChatMessageEv(RemoteChatMessageEv& event);
    void onRemoteGameStartedRunEv(RemoteGameStartedRunEv& event);

private:
    struct MessageLook {
        int colour {0};
        int height {0};
    };
    // [Main Settings] MessageFontColor and MessageFontHeight of the game's settings file.
    MessageLook messageLook() const;
    // Hands a pose to the named entity's motion while the game runs; logs under caller otherwise.
    void forwardPose(Event& event, const std::string& name, const char* caller);
    // The opponent's record when the name is the opponent's, otherwise the local player's.
    Player* playerNamed(const std::string& name) const;
    Entity* entityNamed(const std::string& name) const;

    VGGame& m_game;
    std::int32_t m_commMode {singlePlayer};
    bool m_opponentLeft {false};
    bool m_running {false};
};
