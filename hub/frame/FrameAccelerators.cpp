/*
 * Builds the frame's keys in two steps: a plain list of entries that can be read one by one, then
 * the toolkit's table made from that list.
 */
#include "hub/frame/FrameAccelerators.h"

#include "hub/frame/FrameCommandIds.h"

// Modifiers are part of the match, so one key can serve two commands: Ctrl+T and Alt+T differ, as
// do F6 and Shift+F6.
std::vector<wxAcceleratorEntry> frameAcceleratorEntries() {
    using namespace frame_command;
    return {
        wxAcceleratorEntry(wxACCEL_ALT, WXK_F4, exitProgram),
        wxAcceleratorEntry(wxACCEL_ALT, WXK_BACK, undo),
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'M', requestDownload),
        wxAcceleratorEntry(wxACCEL_CTRL, 'O', openFile),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F6, nextPane),
        wxAcceleratorEntry(wxACCEL_CTRL, 'G', startGame),
        wxAcceleratorEntry(wxACCEL_SHIFT, WXK_F6, previousPane),
        wxAcceleratorEntry(wxACCEL_CTRL, 'S', startDemoScript),
        wxAcceleratorEntry(wxACCEL_ALT, 'T', altT),
        wxAcceleratorEntry(wxACCEL_CTRL, 'D', requestDesktop),
        wxAcceleratorEntry(wxACCEL_CTRL, 'T', toggleViewBackground),
        wxAcceleratorEntry(wxACCEL_CTRL, 'F', find),
    };
}

wxAcceleratorTable frameAcceleratorTable() {
    // The list needs a name: the constructor reads it through a bare pointer and count.
    const std::vector<wxAcceleratorEntry> entries = frameAcceleratorEntries();
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}
