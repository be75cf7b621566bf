#pragma once
// Events of the arena game's presentation: sound and music, the cockpit display's texts and
// pictures, textures and the selected weapon's display.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"
#include "core/math/Vec3d.h"

#include <cstdint>
#include <string>
#include <utility>

class SoundManagerUpdateEv : public EventOf<EventId::SoundManagerUpdateEv> {};

// Kinds 1 to 14.
class SoundEv : public EventOf<EventId::SoundEv> {
public:
    explicit SoundEv(int aKind = 0) : kind(aKind) {}

    int kind {0};
    // Set by the sound manager that played it. An event handed to the sound manager itself
    // reaches its handler twice (once as its receiver, once as the target); it plays once.
    bool played {false};
};

class DownloadedGamePicEv : public EventOf<EventId::DownloadedGamePicEv> {
public:
    explicit DownloadedGamePicEv(std::string aTypeId = {}, std::string aPicturePath = {})
        : typeId(std::move(aTypeId)), picturePath(std::move(aPicturePath)) {}

    std::string getString() const { return typeId; }

    std::string typeId;
    std::string picturePath;
};

class TextOnGameWndEv : public EventOf<EventId::TextOnGameWndEv> {
public:
    explicit TextOnGameWndEv(std::string aText = {}) : text(std::move(aText)) {}

    std::string getString() const { return text; }

    std::string text;
};

// Colour packed red + 256 * green + 65536 * blue.
class MessageOnGameWndEv : public EventOf<EventId::MessageOnGameWndEv> {
public:
    static constexpr int defaultX = 0;
    static constexpr int defaultY = 120;

    explicit MessageOnGameWndEv(std::string aText = {}, double aDuration = 0, int aColour = 0, int aSize = 0,
                                int aSlot = 0, int anEffect = 0, int theFlags = 0)
        : text(std::move(aText)), duration(aDuration), colour(aColour), size(aSize), slot(aSlot),
          effect(anEffect), flags(theFlags) {}

    std::string getString() const { return text; }

    std::string text;
    double duration {0};
    int colour {0};
    int size {0};
    int slot {0};
    int effect {0};
    int flags {0};
    int x {defaultX};
    int y {defaultY};
};

// Starts fading out the message with that text.
class EndMessageOnGameWndEv : public EventOf<EventId::EndMessageOnGameWndEv> {
public:
    explicit EndMessageOnGameWndEv(std::string aText = {}, double aDuration = 0, int aFlag = 0)
        : text(std::move(aText)), duration(aDuration), flag(aFlag) {}

    std::string getString() const { return text; }

    std::string text;
    double duration {0};
    int flag {0};
};

class UpdateTextOnGameWndEv : public EventOf<EventId::UpdateTextOnGameWndEv> {};

class EnableRadarEv : public EventOf<EventId::EnableRadarEv> {
public:
    explicit EnableRadarEv(int anOn = 0) : on(anOn) {}

    int on {0};
};

class UpdateChatMessageWndEv : public EventOf<EventId::UpdateChatMessageWndEv> {};

// The sound manager writes the new music entry's number through the sender's pointer.
class AddMusicEv : public EventOf<EventId::AddMusicEv> {
public:
    explicit AddMusicEv(std::string aFileName = {}, int aMusicId = -1)
        : fileName(std::move(aFileName)), musicId(aMusicId) {}

    std::string getString() const { return fileName; }

    std::string fileName;
    // The sender's number; the sound manager writes the id it gives the music here. The event
    // owns it, so a posted event never points at a variable its sender has left.
    int musicId {-1};
};

class PlayMusicEv : public EventOf<EventId::PlayMusicEv> {
public:
    static constexpr int byName = -1;
    enum Action { play = 0, stop = 1, volumeOnly = 2 };

    PlayMusicEv() = default;
    PlayMusicEv(int aMusicId, double aVolume, int anAction = play, bool aLoop = false)
        : musicId(aMusicId), volume(aVolume), action(anAction), loop(aLoop) {}
    PlayMusicEv(std::string aFileName, double aVolume, int anAction = play, bool aLoop = false)
        : volume(aVolume), action(anAction), loop(aLoop), fileName(std::move(aFileName)) {}

    // -1: find the entry by its file name.
    int musicId {byName};
    double volume {1.0};
    int action {play};
    bool loop {false};
    std::string fileName;
};

class AddTextureEv : public EventOf<EventId::AddTextureEv> {
public:
    AddTextureEv() = default;
    // alphaSource: "NoAlpha", "0" or the name of an alpha picture.
    AddTextureEv(int aTextureId, bool aSolid, std::string anAlphaSource, std::string aFileName);

    std::string getString() const { return textureId; }

    // The id as decimal text.
    std::string textureId;
    std::string fileName;
    std::string alphaSource;
    bool solid {false};
};

// Position: x and y in percent of the screen, z; entry types 0 to 5.
class PlayTextureEv : public EventOf<EventId::PlayTextureEv> {
public:
    explicit PlayTextureEv(int aTextureId = 0, const Vec3d& aPosition = {}, int anEntryType = 0)
        : textureId(aTextureId), position(aPosition), entryType(anEntryType) {}

    int textureId {0};
    Vec3d position;
    int entryType {0};
};

// Exit types 0 to 4.
class PlayOutTextureEv : public EventOf<EventId::PlayOutTextureEv> {
public:
    explicit PlayOutTextureEv(int aTextureId = 0, int anExitType = 0)
        : textureId(aTextureId), exitType(anExitType) {}

    int textureId {0};
    int exitType {0};
};

// Copies the weapon's display graphic, name and offset from the running game's weapon record.
class WeaponDisplaySelectedEv : public EventOf<EventId::WeaponDisplaySelectedEv> {
public:
    // The default weapon has no display of its own.
    static constexpr int defaultWeapon = 8;

    WeaponDisplaySelectedEv() = default;
    // mirror 1 negates the offset's x (the weapon on the other side of the ship).
    WeaponDisplaySelectedEv(int aWeaponType, int mirror);

    std::int32_t weaponType {0};
    std::string displayGraphic;
    std::string displayName;
    Vec3d offset;
};

class ChangeTimeEv : public EventOf<EventId::ChangeTimeEv> {
public:
    explicit ChangeTimeEv(double aTime = 0) : time(aTime) {}

    double time {0};
};

class AddPlayerWubToList : public EventOf<EventId::AddPlayerWubToList> {
public:
    explicit AddPlayerWubToList(Wub* aWub = nullptr) : wub(aWub) {}

    Wub* wub {nullptr};
};
