#pragma once
// Asking the window manager to show the desktop (all windows out of the way), through the
// EWMH _NET_SHOWING_DESKTOP request on the X display of $DISPLAY.

namespace platform {

// Whether the running window manager lists _NET_SHOWING_DESKTOP among the hints it supports.
// False without an X display or without a window manager that says so.
bool canShowDesktop();

// Sends the request when the window manager supports it; true when it was sent.
bool showDesktop();

} // namespace platform
