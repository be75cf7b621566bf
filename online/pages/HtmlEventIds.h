#pragma once
// The numbers page events arrive with (the pages' dispatch identifiers) and the kinds of event
// an object of a page offers to sinks.

#include "platform/web/PageWindow.h"

using DispId = long;

namespace dispid {
constexpr DispId onUnload = static_cast<DispId>(platform::web::WindowEvent::unload);
constexpr DispId onFocus = static_cast<DispId>(platform::web::WindowEvent::focus);
constexpr DispId onBlur = static_cast<DispId>(platform::web::WindowEvent::blur);
constexpr DispId onError = static_cast<DispId>(platform::web::WindowEvent::error);
constexpr DispId onResize = static_cast<DispId>(platform::web::WindowEvent::resize);
constexpr DispId onScroll = static_cast<DispId>(platform::web::WindowEvent::scroll);
constexpr DispId onBeforeUnload = static_cast<DispId>(platform::web::WindowEvent::beforeUnload);
constexpr DispId onHelp = static_cast<DispId>(platform::web::WindowEvent::help);
// The window's load: reported by pages but bound to nothing.
constexpr DispId onLoad = 1003;
// A click on an element.
constexpr DispId click = -600;
} // namespace dispid

// The event sets a sink can be connected for: a page's window offers the first, an element the
// other two (a button's events include its clicks).
enum class EventInterface { htmlWindowEvents, htmlElementEvents, htmlButtonElementEvents };
