#pragma once
// The hub's events that only the multiplayer client delivers. They have no row in the catalogue:
// each goes to the GUI event target's slot, which tells them apart by id.

#include "core/events/Event.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

template <int Id>
class MultiplayerClientEvent : public Event {
public:
    static constexpr int id = Id;

protected:
    explicit MultiplayerClientEvent(const char* name) : Event(Id, name) {
        addTarget(TargetLink::rootSlot(Receiver::GUIEventTarget));
    }
};

// The partner has signalled readiness.
class PartnerReadyEv : public MultiplayerClientEvent<15> {
public:
    PartnerReadyEv() : MultiplayerClientEvent("PartnerReadyEv") {}
};

// The partner has left the exchange.
class PartnerLeftEv : public MultiplayerClientEvent<19> {
public:
    PartnerLeftEv() : MultiplayerClientEvent("PartnerLeftEv") {}
};

// The partner offers a character: the name to show and its type id, as two fixed text fields.
class RemoteOfferedEv : public MultiplayerClientEvent<22> {
public:
    static constexpr std::size_t fieldSize = 256;
    using TextField = std::array<char, fieldSize>;

    RemoteOfferedEv(std::string_view shown = {}, std::string_view typeIdText = {})
        : MultiplayerClientEvent("RemoteOfferedEv") {
        setText(shownName, shown);
        setText(typeId, typeIdText);
    }

    // At most fieldSize - 1 characters and the terminator.
    static void setText(TextField& field, std::string_view text) {
        field.fill('\0');
        text.copy(field.data(), std::min(text.size(), fieldSize - 1));
    }
    static std::string textOf(const TextField& field) {
        return {field.begin(), std::find(field.begin(), field.end(), '\0')};
    }

    TextField shownName {};
    TextField typeId {};
};

// The connection to the partner was lost.
class PartnerLostEv : public MultiplayerClientEvent<94> {
public:
    PartnerLostEv() : MultiplayerClientEvent("PartnerLostEv") {}
};

// The multiplayer starter help, unless the user has seen it.
class MpStarterHelpEv : public MultiplayerClientEvent<135> {
public:
    MpStarterHelpEv() : MultiplayerClientEvent("MpStarterHelpEv") {}
};

// A direct connection failed: ask whether to go through the server from now on.
class DirectConnectFailedEv : public MultiplayerClientEvent<137> {
public:
    DirectConnectFailedEv() : MultiplayerClientEvent("DirectConnectFailedEv") {}
};
