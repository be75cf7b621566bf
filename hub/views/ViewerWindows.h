#pragma once
// The open character viewers: one skinned child frame with its view per character, in the
// active module's window, the host of those frames and the view the idle pass draws.

#include "hub/views/ViewerContext.h"

#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>

class CQuorvanaView;
class ChildFrameHost;
class Wub;

class ViewerWindows {
public:
    // skinFile: the main frame's skin file, whose ChildFrame section the frames take.
    ViewerWindows(ViewerContext context, std::function<std::string()> skinFile);
    ~ViewerWindows();
    ViewerWindows(const ViewerWindows&) = delete;
    ViewerWindows& operator=(const ViewerWindows&) = delete;

    // A character that already has a viewer: its frame comes to the front. Otherwise a new
    // frame and view, placed by mode and rect and set up; a failed set-up takes its frame away
    // again and the error goes to the caller. Null when no module window can hold a viewer.
    CQuorvanaView* open(Wub& character, int mode, const wxRect& rect);

    CQuorvanaView* viewOf(const Wub& character) const;
    // The view of the host's active child frame, or null.
    CQuorvanaView* activeView() const;
    // The host of the active module's window, or null without one.
    ChildFrameHost* host() const;

    // Called with true when a viewer frame becomes maximised, false when none is any more.
    std::function<void(bool)> onMaximisedChanged;

private:
    ChildFrameHost* hostForActiveModule();

    ViewerContext m_context;
    std::function<std::string()> m_skinFile;
    std::unique_ptr<ChildFrameHost> m_host;
    wxWeakRef<wxWindow> m_area;
};
