#pragma once
// The character viewer: the 3D window of one character in its skinned child frame. It turns the
// camera by dragging, zooms with the wheel, plays the animation and sound on a double click
// (fading the sound out after the type's duration), switches the coloured lights and picks its
// background colour.

#include "hub/views/C3dIMView.h"
#include "hub/views/CQuorvanaDoc.h"
#include "hub/views/ViewerContext.h"

#include <wx/timer.h>

#include <memory>

class CChildFrame;

class CQuorvanaView : public C3dIMView {
public:
    static constexpr int soundTimerId = 17;
    static constexpr int fadeTimerId = 18;
    static constexpr int fadeIntervalMs = 200;
    static constexpr double fadeFactor = 0.9;
    // Below this volume (on the player's 0..1000 scale) the fading sound stops.
    static constexpr int silentVolume = 100;
    static constexpr const char* seriesWindowName = "SeriesWnd";
    // Placement bits of placeFrame.
    static constexpr int placeMaximised = 0x01;
    static constexpr int placeLeftHalf = 0x10;
    static constexpr int placeRightHalf = 0x20;

    CQuorvanaView(CChildFrame& frame, std::unique_ptr<CQuorvanaDoc> document, ViewerContext context);
    // The model is deleted, the sound closed and CloseWubEv carrying the character goes to the root.
    ~CQuorvanaView() override;

    CQuorvanaDoc& document() const { return *m_document; }
    CChildFrame& frame() const { return m_frame; }

    // Before the set-up: maximised, a half of the module's area, or the album cell's rectangle.
    void placeFrame(int placement, const wxRect& rect);
    void OnInitialUpdate() override;
    // The part of the module's picture under the frame becomes the background.
    void loadModuleBackground();
    void onKeyDown(int virtualKey) override;

    // The mouse as the window gets it (client coordinates; wheel delta as a signed 16-bit value).
    void onLeftDown(wxPoint at);
    void onLeftUp();
    void onMouseMove(wxPoint at, bool leftHeld);
    void onWheel(int delta);
    void onDoubleClick();
    void onRightDown();
    void onTimer(int id);

    bool dragging() const { return m_dragging; }
    bool isTimerRunning(int id) const;

protected:
    Wub* character() const override { return m_document->character(); }
    bool handlesKillFocus(wxWindow* newFocus) override;

private:
    // The module's client rectangle (its window's client size), empty without a module window.
    wxSize moduleClientSize() const;
    void savePositionDimension();
    void bindMouse();
    template <typename Handler>
    void guarded(Handler&& handler);

    CChildFrame& m_frame;
    std::unique_ptr<CQuorvanaDoc> m_document;
    ViewerContext m_context;
    // The root may go before the viewer (at the program's end): then no event is sent.
    std::weak_ptr<const void> m_rootAlive;
    bool m_dragging {false};
    wxPoint m_lastMouse;
    bool m_restoreCameraPending {true};
    wxTimer m_soundTimer;
    wxTimer m_fadeTimer;
};
