/*
 * Asks the window manager over X11 to show the desktop. Both public functions open a short-lived
 * display connection and look for the hint in the root window's _NET_SUPPORTED list; showDesktop
 * then sends the request on that same connection. The handles close the connection and free the
 * property data on every return path.
 */
#include "platform/DesktopWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace platform {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};

// A connection of our own: the toolkit's is not ours to share, and the request is rare.
DisplayHandle openDisplay() {
    return DisplayHandle(XOpenDisplay(nullptr));
}

bool supportsShowingDesktop(Display* display) {
    // With True, XInternAtom only looks an atom up. None means that no client has ever named it on
    // this server, so no window manager can be listing it.
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom showing = XInternAtom(display, "_NET_SHOWING_DESKTOP", True);
    if (supported == None || showing == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    // The length counts 32-bit units, so up to 4096 atoms are fetched in one request.
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &remaining, &raw) != Success ||
        raw == nullptr) {
        return false;
    }
    const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (type != XA_ATOM || format != 32) {
        return false;
    }
    // Format 32 properties come back as an array of longs.
    const auto* atoms = reinterpret_cast<const Atom*>(data.get());
    for (unsigned long i = 0; i < count; ++i) {
        if (atoms[i] == showing) {
            return true;
        }
    }
    return false;
}

} // namespace

bool canShowDesktop() {
    const DisplayHandle display = openDisplay();
    return display && supportsShowingDesktop(display.get());
}

bool showDesktop() {
    const DisplayHandle display = openDisplay();
    if (!display || !supportsShowingDesktop(display.get())) {
        return false;
    }
    // EWMH wants this as a client message to the root window, with 1 in the first data item to
    // enter the mode. The two substructure masks direct it to the client that manages top-level
    // windows.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display.get());
    event.xclient.message_type = XInternAtom(display.get(), "_NET_SHOWING_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    const Status sent = XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // XSendEvent only queues the request, and the flush pushes it out. A nonzero status does not
    // tell whether the window manager acted on it.
    XFlush(display.get());
    return sent != 0;
}

} // namespace platform
