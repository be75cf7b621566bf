#pragma once
// What a character viewer is handed when it is made: the root to send its events to, the
// application's display, the catalogue, and the main frame's state it reads.

#include "hub/views/C3dIMView.h"

#include <functional>

class Activity;
class GlobalControl;
class Wubker;

struct ViewerContext {
    GlobalControl* root {nullptr};
    const Wubker* catalogue {nullptr};
    // The application's display as it is when a viewer is made (its device choice comes late
    // in start-up).
    std::function<C3dIMView::Display()> display;
    // The active module: its window holds the viewers, its picture is their background.
    std::function<Activity*()> activeModule;
    // The main frame's switch for showing the module's picture behind a viewer.
    std::function<bool()> viewBackground;
};
