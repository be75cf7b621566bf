/*
 * Builds the window around a native host and brings it up step by step, or returns a NullSurface
 * when there is no wx application or no GL context.
 */
#include "arena/game/GameWindowFactory.h"

#include "arena/game/GameWnd.h"
#include "arena/game/GlGameWindow.h"
#include "arena/game/NullSurface.h"
#include "core/events/GameEvents.h"
#include "core/settings/Log.h"
#include "hub/views/CanvasGlContext.h"

#include <wx/app.h>

std::unique_ptr<GameSurface> makeGameWindow(VGGame& game, LoadGameEv& event) {
    if (wxTheApp == nullptr || CanvasGlContext::install() == nullptr) {
        logError("The game window needs a GL context: the game runs without a picture");
        return std::make_unique<NullSurface>();
    }
    wxWindow* parent = event.demo ? GlGameWindow::windowOf(event.parentWindow) : nullptr;
    auto host = std::make_unique<GlGameWindow>(parent, event.windowRect);
    // The host is moved into GameWnd on the next line, so this reference keeps it reachable; it
    // stays valid because the move hands over the pointer, not the object.
    GlGameWindow& made = *host;
    auto window = std::make_unique<GameWnd>(game, std::move(host));
    window->setFullScreen(!event.demo && event.fullScreen);
    window->create();
    // The sender learns the window the game made (the demo shows it in its frame).
    event.window = GlGameWindow::handleOf(made.window());
    window->OnInitialUpdate();
    window->show();
    return window;
}
