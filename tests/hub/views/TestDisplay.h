#pragma once
// The display the viewers of the display tests are set up on: the GL devices this machine has
// (or none), a front buffer and 24 bits per pixel; and the viewers' context on it.

#include "hub/frame/CMainFrame.h"
#include "hub/views/C3dIMView.h"
#include "hub/views/ViewerContext.h"

#include "core/runtime/GlobalControl.h"

#include "platform/gfx/DeviceInfo.h"

#include <vector>

namespace testsupport {

inline C3dIMView::Display testDisplay(bool devicesAvailable = true) {
    C3dIMView::Display display;
    display.softwareDevice = platform::gfx::softwareDeviceGuid;
    display.devices = [devicesAvailable] {
        return devicesAvailable
                   ? platform::gfx::enumerateGlDevices().value_or(std::vector<platform::gfx::DeviceInfo>())
                   : std::vector<platform::gfx::DeviceInfo>();
    };
    display.hasFrontBuffer = [] { return true; };
    display.bitsPerPixel = [] { return 24; };
    return display;
}

// The viewers' context of a fixture: its root's catalogue, the test display, and the active
// module of whatever frame the fixture holds at the time of asking.
inline ViewerContext testViewerContext(GlobalControl& root, CMainFrame* const& frame) {
    ViewerContext context;
    context.root = &root;
    context.catalogue = root.wubker();
    context.display = [] { return testDisplay(); };
    context.activeModule = [&frame] { return frame != nullptr ? frame->activeModule() : nullptr; };
    return context;
}

} // namespace testsupport
