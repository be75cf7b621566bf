// The main frame's desktop mode: the desktop is shown and the frame iconised; with a desktop
// binding the shown character would then move onto the desktop. No binding exists, so the mode
// itself stays off.

#include "hub/frame/CMainFrame.h"

#include "hub/app/GUIEventTarget.h"
#include "hub/frame/FrameCommandIds.h"
#include "hub/frame/HandlerEdge.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "platform/DesktopWindows.h"
#include "platform/PathJoin.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/toplevel.h>

namespace {

// Kept as a name because setDesktopMode builds its key event by hand and has no real key press to
// take the code from.
constexpr int f12Key = WXK_F12;

// Refresh only marks a window as needing paint, so Update follows to paint it at once; the
// recursion then does the same for every descendant.
void repaintTree(wxWindow& window) {
    window.Refresh();
    window.Update();
    for (wxWindow* child : window.GetChildren()) {
        repaintTree(*child);
    }
}

} // namespace

// Switching on takes two steps: this call sets the pending flag and starts a 200 ms timer, and
// onDesktopTimer then calls setDesktopMode(true). A call while the mode is pending or on asks for
// off instead.
void CMainFrame::toggleDesktop() {
    if (m_desktopOn || m_desktopPending) {
        setDesktopMode(false);
        return;
    }
    m_desktopPending = true;
    // Without a window manager that can show the desktop, only the frame goes.
    platform::showDesktop();
    Iconize(true);
    m_desktopTimer.Start(frame_command::desktopPendingMs);
}

void CMainFrame::onDesktopTimer(wxTimerEvent&) {
    atHandlerEdge([this] {
        if (m_desktopPending) {
            // Stop must come before setDesktopMode, which restarts this same timer at 100 ms when
            // it switches on; stopping afterwards would end those ticks. The pending flag is
            // cleared here because the switch-on path leaves it set, and later ticks would switch
            // on again.
            m_desktopTimer.Stop();
            setDesktopMode(true);
            m_desktopPending = false;
        }
        // Keeps the desktop character awake.
        if (wxWindow* character = m_desktopBinding.characterWindow.get()) {
            wxMouseEvent move(wxEVT_MOTION);
            move.SetPosition(wxPoint(0, 0));
            move.SetEventObject(character);
            character->GetEventHandler()->ProcessEvent(move);
        }
    });
}

void CMainFrame::setDesktopMode(bool on) {
    // Without a binding neither direction touches the flags or the timer; a pending switch is then
    // ended by onDesktopTimer.
    if (!m_desktopBinding.available) {
        return;
    }
    GlobalControl* root = m_context.root;
    const std::string installPath = root != nullptr ? root->installPath() : std::string();
    if (!on) {
        m_desktopTimer.Stop();
        if (m_desktopBinding.stop) {
            m_desktopBinding.stop();
        }
        for (wxWindow* window : wxTopLevelWindows) {
            repaintTree(*window);
        }
        m_desktopOn = false;
        m_desktopPending = false;
        // The event carries null when the remembered character has gone in the meantime.
        OpenWubEv open(m_desktopBinding.rememberedCharacter(), 0);
        sendToRoot(open);
        return;
    }
    if (m_desktopBinding.start) {
        m_desktopBinding.start(installPath);
    }
    GUIEventTarget* gui = guiTarget();
    CQuorvanaView* view = gui != nullptr ? gui->viewers().activeView() : nullptr;
    Wub* character = view != nullptr ? view->document().character() : nullptr;
    if (character != nullptr) {
        m_desktopBinding.remembered = character;
        // Held as a weak_ptr, the token does not keep the character alive; it only tells
        // rememberedCharacter whether the raw pointer may still be used.
        m_desktopBinding.rememberedAlive = character->lifeToken();
        if (const WubType* type = typeOf(*character)) {
            IniFile file(platform::fs::joinPath(installPath, "WubDesktop.ini"));
            file.writeString("WubDesktop", "WubAttrFName", type->getAttributeFile());
            file.writeString("WubDesktop", "WubPath", platform::fs::withSeparator(type->getFolder()));
        }
        // Closing comes last, after everything needed has been read through the view.
        view->frame().closeFrame();
    }
    if (wxWindow* window = m_desktopBinding.characterWindow.get()) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = f12Key;
        key.SetEventObject(window);
        // The event goes straight to the window's own handler, so it arrives without keyboard
        // focus.
        window->GetEventHandler()->ProcessEvent(key);
    }
    m_desktopTimer.Start(frame_command::desktopOnMs);
    m_desktopOn = true;
}
