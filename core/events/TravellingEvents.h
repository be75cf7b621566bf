#pragma once
// The events that a multiplayer client can carry between two running programs, with their byte
// forms: the character offer and exchange of the hub and the remote-player events of the game.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"
#include "core/math/Vec3d.h"

#include <array>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

// Offers the picked character to the partner. Travels as both text fields whole, whatever
// follows their terminators; the read form is empty.
class OfferWubEv : public EventOf<EventId::OfferWubEv> {
public:
    static constexpr std::size_t fieldSize = 256;
    using TextField = std::array<char, fieldSize>;

    explicit OfferWubEv(int aValue = 0) : value(aValue) {}

    void serialize(std::streambuf& stream) override;
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;
    std::int32_t byteCount() const override { return 2 * static_cast<std::int32_t>(fieldSize); }

    // Stores at most fieldSize - 1 characters and the terminator.
    static void setText(TextField& field, std::string_view text);
    // The field's text up to its terminator.
    static std::string textOf(const TextField& field);

    int value {0};
    // The name to show and the character type id.
    TextField shownName {};
    TextField typeId {};
};

// A character leaving the collection in an exchange. LocalDb sets the last-of-type flag, the
// installer packs the character and writes back the package's path and byte length; the sender
// then transmits the package.
class ExchangeDeduEv : public EventOf<EventId::ExchangeDeduEv> {
public:
    explicit ExchangeDeduEv(Wub* aWub = nullptr, std::string anAddress = {})
        : address(std::move(anAddress)), wub(aWub) {}

    // Writes the length, then that many bytes of the package file, then deletes the file.
    // Throws Exception, having written nothing, when the file cannot be opened or holds fewer
    // bytes than the length (a partner must never receive a package made of stray stream
    // bytes); throws Exception when the file cannot be deleted afterwards.
    void serialize(std::streambuf& stream) override;
    std::int32_t byteCount() const override { return byteLength + 4; }

    int lastOfType {0};
    // The partner's address the deal is made with.
    std::string address;
    Wub* wub {nullptr};
    std::string packagePath;
    std::int32_t byteLength {0};
};

// A package received from the partner or a download: the read form stores the package bytes in
// "temp.wbp" of the installation folder; the write form is empty.
class RemoteExchangeDeduEv : public EventOf<EventId::RemoteExchangeDeduEv> {
public:
    static constexpr const char* packageFileName = "temp.wbp";

    explicit RemoteExchangeDeduEv(std::string aPath = {}, std::int32_t aByteLength = 0)
        : path(std::move(aPath)), byteLength(aByteLength) {}

    // Reads into the installation folder of the root controller; fails without one.
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;
    // The read form with the installation folder given. A negative length, or one the stream
    // cannot deliver, fails; the file then holds at most the bytes that were received.
    [[nodiscard]] bool readPackage(std::streambuf& stream, const std::string& installPath);

    std::string getString() const { return path; }

    std::string path;
    std::int32_t byteLength {0};
};

class RemoteChatMessageEv : public EventOf<EventId::RemoteChatMessageEv> {
public:
    explicit RemoteChatMessageEv(std::string aText = {}) : text(std::move(aText)) {}

    void serialize(std::streambuf& stream) override;
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;

    std::string getString() const { return text; }

    std::string text;
};

class TransmitChatMessageEv : public EventOf<EventId::TransmitChatMessageEv> {
public:
    explicit TransmitChatMessageEv(std::string aChatLine = {}, std::string aTarget = {})
        : chatLine(std::move(aChatLine)), target(std::move(aTarget)) {}

    void serialize(std::streambuf& stream) override;
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;

    std::string getString() const { return chatLine; }

    std::string chatLine;
    std::string target;
};

class RemoteGameStartedRunEv : public EventOf<EventId::RemoteGameStartedRunEv> {
public:
    explicit RemoteGameStartedRunEv(std::int32_t aCommMode = 0) : commMode(aCommMode) {}

    void serialize(std::streambuf& stream) override;
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;

    std::int32_t commMode {0};
};

// Addressed to the multiplayer client; the third vector stays zero and does not travel.
class PositionDataMpEv : public EventOf<EventId::PositionDataMpEv> {
public:
    explicit PositionDataMpEv(double aTime = 0, std::string anEntityName = {}, const Vec3d& aPosition = {},
                              const Vec3d& aLookAt = {}, std::int32_t aFlag = 0)
        : entityName(std::move(anEntityName)), position(aPosition), lookAt(aLookAt), time(aTime),
          flag(aFlag) {}

    void serialize(std::streambuf& stream) override;
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;

    std::string getString() const { return entityName; }

    std::string entityName;
    Vec3d position;
    Vec3d lookAt;
    Vec3d third;
    double time {0};
    std::int32_t flag {0};
};

// Addressed to the multiplayer client.
class PODPositionDataMpEv : public EventOf<EventId::PODPositionDataMpEv> {
public:
    explicit PODPositionDataMpEv(double aTime = 0, std::string anEntityName = {}, const Vec3d& aPosition = {},
                                 const Vec3d& aLookAt = {}, const Vec3d& aVelocity = {})
        : entityName(std::move(anEntityName)), position(aPosition), lookAt(aLookAt), velocity(aVelocity),
          time(aTime) {}

    void serialize(std::streambuf& stream) override;
    [[nodiscard]] bool deserialize(std::streambuf& stream) override;

    std::string getString() const { return entityName; }

    std::string entityName;
    Vec3d position;
    Vec3d lookAt;
    Vec3d velocity;
    double time {0};
};
