#pragma once
// The hub's event target for what the user sees. So far it opens a character's viewer
// (OpenWubEv); the rest of its table comes with the main frame's commands.

#include "hub/views/ViewerWindows.h"

#include "core/events/EventTarget.h"

class OpenWubEv;

class GUIEventTarget : public EventTarget {
public:
    GUIEventTarget(EventTarget* parent, ViewerContext viewers, std::function<std::string()> skinFile);

    ViewerWindows& viewers() { return m_viewers; }

private:
    void onOpenWubEv(OpenWubEv& event);

    ViewerWindows m_viewers;
};
