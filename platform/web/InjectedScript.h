#pragma once
// The script every main-frame document of a page window runs at its start: it reports window
// events, clicks on the bound elements and mainApp calls through the "dedu" message handler.

#include "platform/web/PageScriptOptions.h"
#include "platform/web/PageWindow.h"

#include <array>
#include <string_view>

namespace platform::web {

// The name of the script message handler the page posts to.
constexpr std::string_view messageHandlerName = "dedu";

struct DomWindowEvent {
    std::string_view domName;
    WindowEvent event;
};

// The page's events reported as window events; F1 (help) is a key press and handled apart.
constexpr std::array<DomWindowEvent, 8> domWindowEvents {{
    {"pagehide", WindowEvent::unload},
    {"unload", WindowEvent::unload},
    {"focus", WindowEvent::focus},
    {"blur", WindowEvent::blur},
    {"error", WindowEvent::error},
    {"resize", WindowEvent::resize},
    {"scroll", WindowEvent::scroll},
    {"beforeunload", WindowEvent::beforeUnload},
}};

// The script for these options. Running it again in a document that already ran it only changes
// the bound elements and mainApp.
std::string injectedScript(const PageScriptOptions& options);

} // namespace platform::web
