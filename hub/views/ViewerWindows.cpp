/*
 * Finds or makes the viewer of a character and keeps track of the one host that holds the viewer
 * frames. open looks for an existing view first, then gets the host of the active module's window,
 * opens a frame in it, builds the view and sets it up. The host is rebuilt when the module window
 * changes, and a weak reference to that window tells whether the host may still be used.
 */
#include "hub/views/ViewerWindows.h"

#include "hub/modules/Activity.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Wub.h"
#include "core/events/ErrorEv.h"
#include "core/settings/Exception.h"

#include <cctype>

namespace {

// Where a frame opens before its view places it: the module area's top-left half.
wxRect firstRect(const wxWindow& area) {
    // Halves are cut, so 1001 pixels give 500; a window of one pixel or none would give 0 and is
    // held at 1.
    const wxSize size = area.GetClientSize();
    return {0, 0, std::max(1, size.GetWidth() / 2), std::max(1, size.GetHeight() / 2)};
}

// Matches a location of exactly one letter, "s" or "S"; a longer text starting with it does not
// count.
bool onServer(const Wub& wub) {
    const std::string location = wub.getLocation();
    return location.size() == 1 && std::tolower(static_cast<unsigned char>(location[0])) == 's';
}

} // namespace

ViewerWindows::ViewerWindows(ViewerContext context, std::function<std::string()> skinFile)
    : m_context(std::move(context)), m_skinFile(std::move(skinFile)) {}

ViewerWindows::~ViewerWindows() = default;

ChildFrameHost* ViewerWindows::hostForActiveModule() {
    Activity* module = m_context.activeModule ? m_context.activeModule() : nullptr;
    wxWindow* area = module != nullptr ? module->moduleWindow() : nullptr;
    if (area == nullptr) {
        return nullptr;
    }
    // The weak reference turns null when the old window is deleted, so a new window at the same
    // address still gets a fresh host.
    if (!m_host || m_area.get() != area) {
        m_host = std::make_unique<ChildFrameHost>(*area);
        // The member is read at each call, so the callback may be set or changed after the host is
        // made.
        m_host->onMaximisedChanged = [this](bool maximised) {
            if (onMaximisedChanged) {
                onMaximisedChanged(maximised);
            }
        };
        m_area = area;
    }
    return m_host.get();
}

ChildFrameHost* ViewerWindows::host() const {
    // A host whose window has been deleted is still held here but is reported as null.
    return m_host && m_area ? m_host.get() : nullptr;
}

CQuorvanaView* ViewerWindows::viewOf(const Wub& character) const {
    if (ChildFrameHost* frames = host()) {
        for (CChildFrame* frame : frames->frames()) {
            // The cast also yields null for another kind of view, and such a frame is passed over.
            // Characters are matched by address, not by content.
            auto* view = dynamic_cast<CQuorvanaView*>(frame->view());
            if (view != nullptr && view->document().character() == &character) {
                return view;
            }
        }
    }
    return nullptr;
}

CQuorvanaView* ViewerWindows::activeView() const {
    ChildFrameHost* frames = host();
    CChildFrame* active = frames != nullptr ? frames->activeChild() : nullptr;
    return active != nullptr ? dynamic_cast<CQuorvanaView*>(active->view()) : nullptr;
}

CQuorvanaView* ViewerWindows::open(Wub& character, int mode, const wxRect& rect) {
    if (CQuorvanaView* open = viewOf(character)) {
        // host() cannot be null here, since viewOf found the view through it.
        host()->activate(open->frame());
        return open;
    }
    ChildFrameHost* frames = hostForActiveModule();
    if (frames == nullptr) {
        return nullptr;
    }
    CChildFrame* frame =
        frames->openFrame(m_skinFile ? m_skinFile() : std::string(), wxString(), firstRect(*frames->area()));
    auto* view = new CQuorvanaView(*frame, std::make_unique<CQuorvanaDoc>(&character), m_context);
    try {
        view->placeFrame(mode, rect);
        view->OnInitialUpdate();
    } catch (...) {
        // The half-made viewer goes; the caller of the opening hears of the error.
        frames->close(*frame);
        throw;
    }
    frame->SetLabel(wxString::FromUTF8(view->document().title()));
    // Runs for a newly made viewer only; the early return above skips it when the frame is merely
    // brought forward.
    if (onServer(character)) {
        view->onKeyDown('W');
    }
    return view;
}
