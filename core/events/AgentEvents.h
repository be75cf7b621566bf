#pragma once
// Events of the desktop agents and the tutorial.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"

#include <string>
#include <utility>

// The GUI event target and the installer fill in the character, its talk file or its pop-up text
// before the agent manager opens the agent.
class OpenAgentEv : public EventOf<EventId::OpenAgentEv> {
public:
    explicit OpenAgentEv(Wub* aWub = nullptr, bool aTakeWindowWub = false)
        : wub(aWub), takeWindowWub(aTakeWindowWub) {}

    Wub* wub {nullptr};
    // Take the character of the active character window.
    bool takeWindowWub {false};
    bool rightToLeft {false};
    std::string talkFile;
    std::string popText;
};

class CloseAgentEv : public EventOf<EventId::CloseAgentEv> {
public:
    explicit CloseAgentEv(std::string aWubId = {}) : wubId(std::move(aWubId)) {}

    std::string getString() const { return wubId; }

    std::string wubId;
};

class OpenHelperAgentEv : public EventOf<EventId::OpenHelperAgentEv> {};

class CloseHelperAgentEv : public EventOf<EventId::CloseHelperAgentEv> {};

// An empty type id means any agent.
class AgentSayTextEv : public EventOf<EventId::AgentSayTextEv> {
public:
    explicit AgentSayTextEv(std::string aText = {}, std::string aTypeId = {})
        : text(std::move(aText)), typeId(std::move(aTypeId)) {}

    std::string getString() const { return text; }

    std::string text;
    std::string typeId;
};

// The GUI event target writes the user's choices back for the agent manager.
class AgentOptionsEv : public EventOf<EventId::AgentOptionsEv> {
public:
    explicit AgentOptionsEv(Wub* aWub = nullptr) : wub(aWub) {}

    Wub* wub {nullptr};
    bool mute {false};
    bool alwaysOnTop {false};
};

// Put on a target's own timer list; the creator tells apart timers of several objects.
class TimerEv : public EventOf<EventId::TimerEv> {
public:
    explicit TimerEv(int aKind = 0, int aCreator = 0, std::string aTag = {})
        : kind(aKind), creator(aCreator), tag(std::move(aTag)) {}

    int kind {0};
    int creator {0};
    std::string tag;
};

class StartTutorialEv : public EventOf<EventId::StartTutorialEv> {};

// The name serves traces only.
class StartComponentEv : public EventOf<EventId::StartComponentEv> {
public:
    explicit StartComponentEv(std::string aComponentName = {}) : componentName(std::move(aComponentName)) {}

    std::string getString() const { return componentName; }

    std::string componentName;
};

class EndTutorialEv : public EventOf<EventId::EndTutorialEv> {
public:
    explicit EndTutorialEv(int aValue = 0) : value(aValue) {}

    int value {0};
};

class WUBSelectedEv : public EventOf<EventId::WUBSelectedEv> {
public:
    explicit WUBSelectedEv(std::string aWubId = {}, std::string aTypeId = {})
        : wubId(std::move(aWubId)), typeId(std::move(aTypeId)) {}

    std::string getString() const { return wubId; }

    std::string wubId;
    std::string typeId;
};
