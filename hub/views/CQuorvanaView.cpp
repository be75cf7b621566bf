/*
 * Runs one character's 3D window from set-up to teardown. Placement comes first, then the initial
 * update loads the model, picks colour and background and only then marks the frame ready for size
 * changes. Mouse and timer events pass through a common error guard into handlers that move the
 * camera, drive the spin or sound, and share the drag state. The character is fetched anew in each
 * handler because it can vanish while the window is open.
 */
#include "hub/views/CQuorvanaView.h"

#include "hub/frame/SkinPicture.h"
#include "hub/modules/Activity.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/ChildFrameHost.h"
#include "hub/views/ViewCharacter.h"
#include "hub/views/ViewColours.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"

#include <cstdio>

// The base class is built before the members, so the display is asked for while the context
// parameter is still whole; only afterwards is it moved into its member.
CQuorvanaView::CQuorvanaView(CChildFrame& frame, std::unique_ptr<CQuorvanaDoc> document,
                             ViewerContext context)
    : C3dIMView(&frame, context.display ? context.display() : Display {}), m_frame(frame),
      m_document(std::move(document)), m_context(std::move(context)), m_soundTimer(this, soundTimerId),
      m_fadeTimer(this, fadeTimerId) {
    if (m_context.root != nullptr) {
        m_rootAlive = m_context.root->lifeToken();
    }
    frame.setView(this);
    bindMouse();
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) { guarded([&] { onTimer(event.GetId()); }); });
}

// The timers stop first so that no tick comes in during teardown. The document is a member and
// outlives this body, so the character can still be reached for its model, its sound and the
// closing event.
CQuorvanaView::~CQuorvanaView() {
    m_soundTimer.Stop();
    m_fadeTimer.Stop();
    releaseScene();
    if (Wub* wub = character()) {
        wub->deleteGraphic();
        wub->closeSound();
    }
    if (m_context.root != nullptr && !m_rootAlive.expired()) {
        CloseWubEv closed(character());
        // An exception leaving a destructor would end the program, so errors are only logged here,
        // without a message box.
        try {
            m_context.root->execEvent(closed);
        } catch (const Exception& e) {
            logError(e.text());
        } catch (const ErrorEv& e) {
            logError(e.message);
        }
    }
}

// Catches just these two error types; anything else passes on. The mouse bindings call Skip after
// this returns, so default handling still follows a handler that failed.
template <typename Handler>
void CQuorvanaView::guarded(Handler&& handler) {
    // As every message of the window: an error is shown and the window goes on.
    try {
        handler();
    } catch (const Exception& e) {
        logError(e.text());
        platform::messageBox(e.text(), "");
    } catch (const ErrorEv& e) {
        logError(e.message);
        platform::messageBox(e.message, "");
    }
}

void CQuorvanaView::bindMouse() {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        guarded([&] { onLeftDown(event.GetPosition()); });
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        guarded([&] { onLeftUp(); });
        event.Skip();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        guarded([&] { onMouseMove(event.GetPosition(), event.LeftIsDown()); });
        event.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        guarded([&] { onWheel(event.GetWheelRotation()); });
        event.Skip();
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        guarded([&] { onDoubleClick(); });
        event.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        guarded([&] { onRightDown(); });
        event.Skip();
    });
    // The capture is already gone when this event arrives, so only the flag is cleared; releasing
    // the mouse here would be wrong.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
}

wxSize CQuorvanaView::moduleClientSize() const {
    Activity* module = m_context.activeModule ? m_context.activeModule() : nullptr;
    wxWindow* window = module != nullptr ? module->moduleWindow() : nullptr;
    return window != nullptr ? window->GetClientSize() : wxSize();
}

// The bits are tested one after another and a later size overrides an earlier one, with the album
// rectangle last. Halves use integer division: an area 801 wide gives two halves of 400, the right
// one starting at 400.
void CQuorvanaView::placeFrame(int placement, const wxRect& rect) {
    const wxSize area = moduleClientSize();
    const int width = area.GetWidth();
    const int height = area.GetHeight();
    if ((placement & placeMaximised) != 0 && m_frame.host() != nullptr) {
        m_frame.host()->maximise(m_frame);
    }
    if ((placement & placeLeftHalf) != 0) {
        m_frame.SetSize(0, 0, width / 2, height);
    }
    if ((placement & placeRightHalf) != 0) {
        m_frame.SetSize(width / 2, 0, width / 2, height);
    }
    const Wub* wub = character();
    if (wub != nullptr && wub->albumMark && rect.GetWidth() > 0 && rect.GetHeight() > 0) {
        m_frame.SetSize(rect);
    }
}

// The document loads first because linking by path name may only now supply the character that the
// colour, background and spin depend on. An ErrorEv from the load leaves the frame not ready.
void CQuorvanaView::OnInitialUpdate() {
    m_document->loadToScene(*this, m_context.catalogue);
    Wub* wub = character();
    const WubType* type = wub != nullptr ? typeOf(*wub) : nullptr;
    std::optional<ViewColour> typeColour;
    if (type != nullptr && type->hasBackgroundColor()) {
        const auto& c = type->backgroundColor();
        typeColour = ViewColour {c[0], c[1], c[2]};
    }
    const ViewColour colour = viewBackgroundColour(typeColour, m_document->hasFileName(), platform::random15);
    setClearColour(clearColourOf(colour));
    // Only a character with the album mark can show the module's picture behind it: either its
    // type opens transparent or the context's setting asks for it.
    if (wub != nullptr && wub->albumMark) {
        const bool transparent = type != nullptr && type->openTransparent();
        setBackgroundOn(transparent || (m_context.viewBackground && m_context.viewBackground()));
    } else {
        setBackgroundOn(false);
    }
    C3dIMView::OnInitialUpdate();
    loadModuleBackground();
    if (wub != nullptr) {
        wub->startSpin();
    }
    // Set after the first background load, so that size changes during the set-up do not reach a
    // half-prepared view.
    m_frame.setViewReady(true);
    m_frame.onViewAreaChanged = [this] { loadModuleBackground(); };
    renderFrame();
}

void CQuorvanaView::loadModuleBackground() {
    Activity* module = m_context.activeModule ? m_context.activeModule() : nullptr;
    wxWindow* window = module != nullptr ? module->moduleWindow() : nullptr;
    if (window == nullptr) {
        return;
    }
    // The view's rectangle in the module window's client coordinates.
    const wxPoint origin = window->ScreenToClient(GetScreenPosition());
    const wxRect rect(origin, GetClientSize());
    const wxBitmap* picture = module->getBackgroundBitmap();
    // Stays empty when the module has no valid picture; the background is loaded all the same,
    // with the view's current rectangle.
    platform::gfx::Image image;
    if (picture != nullptr && picture->IsOk()) {
        image = skin::toImage(*picture);
    }
    LoadBackground(image, rect, window->GetClientSize());
}

void CQuorvanaView::onKeyDown(int virtualKey) {
    switch (virtualKey) {
    case '1':
        ToggleGreenLight();
        break;
    case '2':
        ToggleRedLight();
        break;
    case 0x7B: // F12
        savePositionDimension();
        break;
    default:
        break;
    }
    // The base class gets the key too, including those handled above.
    C3dIMView::onKeyDown(virtualKey);
}

// Stores the frame's place as fractions of the module area times 100000, cut to whole numbers, so
// it does not depend on the window size. In an area of 800 × 600, a frame at 200,150 sized 400 ×
// 300 gives "25000 25000 50000 50000".
void CQuorvanaView::savePositionDimension() {
    Activity* module = m_context.activeModule ? m_context.activeModule() : nullptr;
    wxWindow* window = module != nullptr ? module->moduleWindow() : nullptr;
    Wub* wub = character();
    if (window == nullptr || wub == nullptr) {
        return;
    }
    const wxSize area = window->GetClientSize();
    if (area.GetWidth() <= 0 || area.GetHeight() <= 0) {
        return; // no place to measure against
    }
    const wxPoint at = window->ScreenToClient(m_frame.GetScreenPosition());
    const wxSize size = m_frame.GetSize();
    const float x = static_cast<float>(at.x) / static_cast<float>(area.GetWidth());
    const float y = static_cast<float>(at.y) / static_cast<float>(area.GetHeight());
    const float w = static_cast<float>(size.GetWidth()) / static_cast<float>(area.GetWidth());
    const float h = static_cast<float>(size.GetHeight()) / static_cast<float>(area.GetHeight());
    // Four ints of at most 11 characters, three spaces and the end mark need 48 bytes, so 64 hold
    // any result.
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", static_cast<int>(x * 100000),
                  static_cast<int>(y * 100000), static_cast<int>(w * 100000), static_cast<int>(h * 100000));
    wub->writePositionDimension(text);
}

void CQuorvanaView::onLeftDown(wxPoint at) {
    m_lastMouse = at;
    m_dragging = true;
    // With the capture, motion and the button's release still arrive when the pointer leaves the
    // window. wxWidgets does not allow a window to capture twice, hence the test.
    if (!HasCapture()) {
        CaptureMouse();
    }
}

void CQuorvanaView::onLeftUp() {
    if (HasCapture()) {
        ReleaseMouse();
    }
    m_dragging = false;
}

void CQuorvanaView::onMouseMove(wxPoint at, bool leftHeld) {
    // The button state is checked besides the flag, so a release that went unnoticed does not
    // leave the camera turning.
    if (!leftHeld || !m_dragging || !isInitialised()) {
        return;
    }
    Wub* wub = character();
    const WubType* type = wub != nullptr ? typeOf(*wub) : nullptr;
    // Runs once, on the first drag of a type that asks for it, and before the turn below, so that
    // the turn starts from the restored pose.
    if (m_restoreCameraPending && type != nullptr && type->restoreCameraOnFirstRotate()) {
        m_restoreCameraPending = false;
        setCameraPose(restoredCamera(type->positionShift()));
        wub->startSpin();
    }
    const int dx = at.x - m_lastMouse.x;
    const int dy = m_lastMouse.y - at.y; // screen y grows downwards
    // Updated even when no new pose results, so each step covers only the movement since the last
    // event: from 100,100 to 110,95 gives dx 10 and dy 5.
    m_lastMouse = at;
    if (const std::optional<CameraPose> turned = dragRotate(cameraPose(), dx, dy)) {
        setCameraPose(*turned);
    }
}

void CQuorvanaView::onWheel(int delta) {
    Wub* wub = character();
    const WubType* type = wub != nullptr ? typeOf(*wub) : nullptr;
    if (!isInitialised() || wub == nullptr) {
        return;
    }
    // Only the position changes; the rest of the pose is handed back as it was.
    CameraPose pose = cameraPose();
    pose.position =
        wheelZoom(pose, type != nullptr ? type->positionShift() : Vec3d(), delta, wub->wheelStep());
    setCameraPose(pose);
}

void CQuorvanaView::onDoubleClick() {
    Wub* wub = character();
    if (wub == nullptr) {
        return;
    }
    wub->onDoubleClick();
    const WubType* type = typeOf(*wub);
    if (type != nullptr && type->soundDuration() > 0) {
        // The duration is in seconds and the timer takes milliseconds: 2.5 becomes 2500. Though
        // started as continuous, it fires once, because onTimer stops it at its first tick.
        m_soundTimer.Start(static_cast<int>(type->soundDuration() * 1000), wxTIMER_CONTINUOUS);
    }
}

void CQuorvanaView::onRightDown() {
    if (Wub* wub = character()) {
        wub->toggleSpin();
    }
}

// The sound timer hands over to the fade timer, which lowers the volume at each tick. From 1000, a
// factor of 0.9 first falls below 100 at the 22nd tick, after about 4.4 seconds.
void CQuorvanaView::onTimer(int id) {
    if (id == soundTimerId) {
        m_soundTimer.Stop();
        m_fadeTimer.Start(fadeIntervalMs, wxTIMER_CONTINUOUS);
    } else if (id == fadeTimerId) {
        Wub* wub = character();
        // A character that has gone counts as volume 0, which ends the fade timer at this tick.
        const int volume = wub != nullptr ? static_cast<int>(wub->scaleVolume(fadeFactor)) : 0;
        if (volume < silentVolume) {
            if (wub != nullptr) {
                wub->stopSound();
            }
            m_fadeTimer.Stop();
        }
    }
}

bool CQuorvanaView::isTimerRunning(int id) const {
    return id == soundTimerId ? m_soundTimer.IsRunning() : id == fadeTimerId && m_fadeTimer.IsRunning();
}

// The result is true whether or not the sound was stopped; the page is recognised by its window
// name alone.
bool CQuorvanaView::handlesKillFocus(wxWindow* newFocus) {
    // Losing the focus to the album's series page silences the character.
    if (Wub* wub = character();
        wub != nullptr && newFocus != nullptr && newFocus->GetName() == seriesWindowName) {
        wub->stopSound();
    }
    return true;
}
