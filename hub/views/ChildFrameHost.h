#pragma once
// Our stand-in for a multiple-document client area: lays out the skinned child frames inside
// one area window, keeps the active and the maximised child, tiles, cascades and closes them.

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

class CChildFrame;

class ChildFrameHost {
public:
    // The window commands of the main frame's menu that reach the host.
    static constexpr int tileCommand = 0x226;
    static constexpr int cascadeCommand = 0x227;

    // Frames are made as children of the area (the module's client area).
    explicit ChildFrameHost(wxWindow& area);
    // Frames that outlive the host stay in the area, without a host.
    ~ChildFrameHost();
    ChildFrameHost(const ChildFrameHost&) = delete;
    ChildFrameHost& operator=(const ChildFrameHost&) = delete;

    wxWindow* area() const { return m_area.get(); }

    // A new frame in the area with the skin file's ChildFrame look; it becomes the active child
    // (and the maximised one when another child is maximised).
    CChildFrame* openFrame(const std::string& skinFile, const wxString& title, const wxRect& rect);

    // In the order they were opened; a frame leaves the list as soon as it is destroyed.
    const std::vector<CChildFrame*>& frames() const { return m_frames; }
    CChildFrame* activeChild() const { return m_active; }
    CChildFrame* maximisedChild() const { return m_maximised; }

    // Makes the frame the active child and brings it to the front; a maximised state moves to it.
    void activate(CChildFrame& frame);
    // Fills the area with the frame, in front of the others.
    void maximise(CChildFrame& frame);
    // Puts a maximised frame back to the rectangle it had before; other frames stay as they are.
    void restore(CChildFrame& frame);
    // Side by side (and in columns once there are four or more), in the order they were opened.
    void tile();
    // Staggered down from the top-left corner, the active child in front.
    void cascade();
    void close(CChildFrame& frame);
    void closeAll();
    // Called with true when a child becomes maximised, false when none is any more.
    std::function<void(bool maximised)> onMaximisedChanged;

    // The rectangles of count tiled or cascaded frames in an area of that size.
    static std::vector<wxRect> tileRects(wxSize area, int count);
    static std::vector<wxRect> cascadeRects(wxSize area, int count);

private:
    void onFrameDestroyed(wxWindowDestroyEvent& event);
    void onAreaSize(wxSizeEvent& event);
    void forget(const wxObject* frame);
    // Sets the rectangle and makes sure the frame hears of it as a size change.
    static void place(CChildFrame& frame, const wxRect& rect);
    wxRect areaRect() const;
    wxRect restoreRectOf(const CChildFrame& frame) const;
    void setMaximised(CChildFrame* frame);

    wxWeakRef<wxWindow> m_area;
    std::vector<CChildFrame*> m_frames;
    // Most recently activated last: the next active child when the active one goes.
    std::vector<CChildFrame*> m_activation;
    std::vector<wxRect> m_restoreRects; // parallel to m_frames
    CChildFrame* m_active {nullptr};
    CChildFrame* m_maximised {nullptr};
};
