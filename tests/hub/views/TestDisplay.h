#pragma once
// The display the viewers of the display tests are set up on: the GL devices this machine has
// (or none), a front buffer and 24 bits per pixel.

#include "hub/views/C3dIMView.h"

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

} // namespace testsupport
