#pragma once
// The hub's event target for what the user sees. So far it opens a character's viewer
// (OpenWubEv); the rest of its table comes with the main frame's commands.

#include "hub/views/ViewerWindows.h"

#include "core/events/EventTarget.h"

class OpenWubEv;
class Wub;

class GUIEventTarget : public EventTarget {
public:
    GUIEventTarget(EventTarget* parent, ViewerContext viewers, std::function<std::string()> skinFile);

    ViewerWindows& viewers() { return m_viewers; }

    // The state of an exchange with a partner, which the main frame's commands read.
    bool connected() const { return m_connected; }
    bool offering() const { return m_offering; }
    bool partnerReady() const { return m_partnerReady; }
    bool picked() const { return m_picked; }
    bool partnerOffered() const { return m_partnerOffered; }
    Wub* offeredWub() const { return m_offeredWub; }

private:
    void onOpenWubEv(OpenWubEv& event);

    ViewerWindows m_viewers;
    bool m_connected {false};
    bool m_offering {false};
    bool m_partnerReady {false};
    bool m_picked {false};
    bool m_partnerOffered {false};
    Wub* m_offeredWub {nullptr};
};
