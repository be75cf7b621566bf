#pragma once
// Stands in for the presentation's cockpit display: keeps every on-screen message with the game
// time it came at, and counts the time budget down one step per ChangeTimeEv; at the end it
// tells the game that the time is over.

#include "core/events/EventTarget.h"

#include <string>
#include <vector>

class ChangeTimeEv;
class EndMessageOnGameWndEv;
class MessageOnGameWndEv;
class VGGame;

class StandInCockpitViewer : public EventTarget {
public:
    struct ShownMessage {
        double time {0};
        std::string text;
        double duration {0};
        int colour {0};
        int size {0};
        int y {0};
    };

    explicit StandInCockpitViewer(VGGame& game);

    const std::vector<ShownMessage>& messages() const { return m_messages; }
    const std::vector<std::string>& ended() const { return m_ended; }
    int timeSteps() const { return m_timeSteps; }

    void onMessageOnGameWndEv(MessageOnGameWndEv& event);
    void onEndMessageOnGameWndEv(EndMessageOnGameWndEv& event);
    void onChangeTimeEv(ChangeTimeEv& event);

private:
    VGGame& m_game;
    int m_maxAlpha {0};
    int m_timeSteps {0};
    std::vector<ShownMessage> m_messages;
    std::vector<std::string> m_ended;
};
