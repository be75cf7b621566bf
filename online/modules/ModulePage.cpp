#include "online/modules/ModulePage.h"

#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "hub/frame/SkinFile.h"

#include <wx/window.h>

namespace {

constexpr char toggleButton[] = "BUTTON_TOGGLE";

} // namespace

ModulePage::ModulePage(GlobalControl* root, HtmlCtrl::PageWindowFactory pages)
    : m_root(root), m_pages(std::move(pages)) {}

// The page window destroys its own view (later, when one of the view's events is still running).
ModulePage::~ModulePage() = default;

wxWindow* ModulePage::open(const std::string& layoutPrefix, const IniFile& settings, bool restore,
                           const std::string& address, const Attach& attach, bool noHistory) {
    const IniFile::Rect r =
        skin::parseRectSpec(settings.readString("CLIENTINFO", layoutPrefix + "_CORD", ""));
    m_rect = wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!restore) {
        // Without a parent only a page window that needs none (a test's) can be made.
        if (!m_page && m_pages) {
            m_page = m_pages(m_parent, wxID_ANY, m_rect.GetPosition(), m_rect.GetSize(), "ModulePage");
            if (!m_page) {
                logError("No page window: " + platform::web::pageWindowsUnavailable());
            } else if (attach) {
                attach(*m_page);
            }
        }
        if (m_page) {
            m_page->navigate(address, noHistory);
        }
        if (static_cast<int>(settings.readFloat("CLIENTINFO", "TOGGLE_TREE_ONSTART", 0)) != 0 &&
            m_root != nullptr) {
            // The frame is still loading its skin: the layout change waits for the root's next tick.
            m_root->addTimer(std::make_unique<ButtonPressedEv>(toggleButton), 0, 0);
        }
    } else if (m_page && m_page->window() != nullptr) {
        m_page->window()->SetSize(m_rect);
        m_page->window()->Refresh(false);
    }
    return m_page ? m_page->window() : nullptr;
}
