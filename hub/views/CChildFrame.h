#pragma once
// The frame of a character viewer inside the main frame's module area: draws its own border,
// caption picture, close and maximise icons and title from section ChildFrame of the skin file.

#include "hub/frame/PointerDrag.h"
#include "hub/views/ChildFrameLayout.h"

#include "core/settings/IniFile.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <string>

class ChildFrameHost;
class wxDC;

class CChildFrame : public wxWindow {
public:
    static constexpr const char* skinSection = "ChildFrame";

    ~CChildFrame() override;

    // Reads every key of the skin file's ChildFrame section; pictures come from the skin file's
    // folder, and a picture that cannot be loaded counts as none.
    void readSkin(const std::string& skinFile);

    // The one child window laid out in the inner rectangle (made with this frame as parent).
    void setView(wxWindow* view);
    wxWindow* view() const { return m_view.get(); }
    // Set by the view after its first update; until then size changes do not reach it.
    void setViewReady(bool ready) { m_viewReady = ready; }
    bool viewReady() const { return m_viewReady; }
    // Called after a move, and after a size change once the view is ready and the client area is
    // at least 1 × 10: the view reloads its part of the module background there.
    std::function<void()> onViewAreaChanged;

    // Draws the border, caption, icons and title into the device context in window coordinates.
    void drawFrame(wxDC& dc);
    ChildFrameLayout layout() const;
    // The inner rectangle, in window coordinates.
    wxRect clientRect() const { return layout().client; }
    const IniFile::Rect& closeRect() const { return m_closeRect; }
    const IniFile::Rect& maxRect() const { return m_maxRect; }

    bool isActive() const { return m_active != 0; }
    // Stores the state and redraws when it changes (the host's active child is the active one).
    void setActive(bool active);
    bool isMaximised() const { return m_maximised; }
    int frameWidth() const { return m_frameWidth; }
    int borderWidth() const { return m_borderWidth; }

    // The host the frame lives in, or null once the host has gone.
    ChildFrameHost* host() const { return m_host; }

    // Hides the frame, has the host restore it from maximised, then destroys it.
    void closeFrame();

    // The title is the window text.
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_title; }

protected:
    // wxGTK sends no move event for child windows: every change of position sends one here.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    friend class ChildFrameHost;
    CChildFrame(ChildFrameHost& host, const std::string& skinFile, const wxString& title, const wxRect& rect);
    // The host is going away before this frame.
    void detachHost() { m_host = nullptr; }

    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onMove(wxMoveEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftDoubleClick(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onChildFocus(wxChildFocusEvent& event);
    void toggleMaximised();
    // BUTTON_RESTORE of the main frame (when it has one) and its child-maximised flag.
    void tellMainFrame(bool childMaximised);
    void layoutView();
    wxBitmap frameBitmap(const ChildFrameLayout& layout);
    void drawTitle(wxDC& dc, const ChildFrameLayout& layout);
    bool inCaption(wxPoint point) const;

    int m_active {1};
    wxColour m_frameColor {0, 0, 96};
    wxColour m_borderActiveColor {0, 0, 196};
    wxColour m_borderInactiveColor {108, 108, 196};
    wxImage m_closeIcon;
    wxImage m_maxIcon;
    wxImage m_captionActive;
    wxImage m_captionInactive;
    int m_iconWidth {0};
    int m_iconHeight {0};
    int m_captionActiveWidth {0};
    int m_captionActiveHeight {0};
    int m_captionInactiveWidth {0};
    int m_captionInactiveHeight {0};
    IniFile::Rect m_closeRect;
    IniFile::Rect m_maxRect;
    int m_frameWidth {ChildFrameLayout::systemFrameWidth};
    int m_borderWidth {ChildFrameLayout::systemBorderWidth};
    std::string m_fontName;
    wxColour m_fontActiveColor {0, 0, 0};
    wxColour m_fontInactiveColor {0, 0, 0};
    int m_fontHeight {0};
    int m_fontBold {0};
    bool m_viewReady {false};
    bool m_maximised {false};

    ChildFrameHost* m_host {nullptr};
    wxWeakRef<wxWindow> m_view;
    wxString m_title;
    // The border and caption without the title, for the size and state they were drawn for.
    wxBitmap m_frameCache;
    wxSize m_cacheSize;
    bool m_cacheActive {false};
    PointerDrag m_drag;
};
