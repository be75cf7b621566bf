/*
 * Holds at most one page window, made by a factory that the caller passes in. A factory that
 * yields nothing leaves the control empty, and navigating an empty control does nothing.
 */
#include "hub/dialogs/HtmlCtrl.h"

#include "core/settings/Log.h"

#include <wx/window.h>

HtmlCtrl::PageWindowFactory HtmlCtrl::webKitPages() {
    return [](wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
              const std::string& name) -> std::unique_ptr<platform::web::PageWindow> {
        if (parent == nullptr) {
            logError("No web page can be shown: it has no window to go into");
            return nullptr;
        }
        auto page = platform::web::createPageWindow(parent, id, position, size, name);
        if (page == nullptr) {
            logError("No web page can be shown: " + platform::web::pageWindowsUnavailable());
        }
        return page;
    };
}

HtmlCtrl::~HtmlCtrl() {
    destroy();
}

bool HtmlCtrl::create(wxWindow* parent, const std::string& name, wxWindowID id, const wxRect& rect,
                      const PageWindowFactory& factory) {
    // The old page goes first, so a second call that fails leaves the control empty instead of
    // keeping the earlier page.
    destroy();
    m_name = name;
    m_rect = rect;
    // Calling an empty std::function would throw, so a missing factory counts as a failed
    // creation.
    m_page = factory ? factory(parent, id, rect.GetPosition(), rect.GetSize(), name) : nullptr;
    if (m_page == nullptr) {
        return false;
    }
    if (wxWindow* window = m_page->window()) {
        window->Show();
    }
    return true;
}

void HtmlCtrl::navigate(const std::string& address, bool noHistory) {
    if (m_page != nullptr) {
        m_page->navigate(address, noHistory);
    }
}

void HtmlCtrl::destroy() {
    // The page window takes its window with it (unless its parent destroyed that first).
    m_page.reset();
}
