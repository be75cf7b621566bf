// createPageWindow: the program's page windows run WebKit.

#include "platform/web/PageWindow.h"

#include "platform/web/WebPageWindow.h"

namespace platform::web {

std::unique_ptr<PageWindow> createPageWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, const std::string& name) {
    return std::make_unique<WebPageWindow>(parent, id, position, size, name);
}

} // namespace platform::web
