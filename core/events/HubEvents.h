#pragma once
// Events of the hub application: modules and their skin buttons, the viewer, the exchange
// connection and the desktop mode.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"

#include <string>
#include <utility>
#include <vector>

class ConnectEv : public EventOf<EventId::ConnectEv> {
public:
    explicit ConnectEv(std::string anAddress = {}, int aClientFlag = 0, std::string aText = {},
                       int aValue = 0)
        : address(std::move(anAddress)), clientFlag(aClientFlag), text(std::move(aText)), value(aValue) {}

    std::string getString() const { return address; }

    std::string address;
    int clientFlag {0};
    std::string text;
    int value {0};
};

class DisconnectEv : public EventOf<EventId::DisconnectEv> {
public:
    explicit DisconnectEv(std::string aText = {}) : text(std::move(aText)) {}

    std::string getString() const { return text; }

    std::string text;
};

// Built with a module's createButtons arguments; the GUI event target creates the buttons and
// puts them into the list, which the module keeps (the buttons belong to the main frame).
class CreateButtonsEv : public EventOf<EventId::CreateButtonsEv> {
public:
    explicit CreateButtonsEv(std::string aLayoutPrefix = {}, std::string aSettingsFile = {}, int aRestore = 0)
        : settingsFile(std::move(aSettingsFile)), layoutPrefix(std::move(aLayoutPrefix)), restore(aRestore) {}

    std::string getString() const { return settingsFile; }

    std::string settingsFile;
    std::string layoutPrefix;
    int restore {0};
    std::vector<SkinButton*> buttons;
};

class ButtonPressedEv : public EventOf<EventId::ButtonPressedEv> {
public:
    explicit ButtonPressedEv(std::string aButtonName = {}) : buttonName(std::move(aButtonName)) {}

    std::string getString() const { return buttonName; }

    std::string buttonName;
};

class DesktopEv : public EventOf<EventId::DesktopEv> {};

class AgentEv : public EventOf<EventId::AgentEv> {};

class LoadModuleEv : public EventOf<EventId::LoadModuleEv> {
public:
    explicit LoadModuleEv(std::string aModuleName = {}) : moduleName(std::move(aModuleName)) {}

    std::string getString() const { return moduleName; }

    std::string moduleName;
};

// Commands 1 to 6 on the active character window.
class WubViewerEv : public EventOf<EventId::WubViewerEv> {
public:
    explicit WubViewerEv(int aCommand = 0) : command(aCommand) {}

    int command {0};
};

// Carries the command line's client flag; nothing handles it.
class SetClientEv : public EventOf<EventId::SetClientEv> {
public:
    explicit SetClientEv(bool aClient = false) : client(aClient) {}

    bool client {false};
};
