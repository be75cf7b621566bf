#pragma once
// The page window of a site module in the main frame's client area: made and opened at the
// module's first createClient, moved and sized at a layout change, destroyed with the module.

#include "hub/dialogs/HtmlCtrl.h"
#include "platform/web/PageWindow.h"

#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <string>

class GlobalControl;
class IniFile;
class wxWindow;

class ModulePage {
public:
    ModulePage(GlobalControl* root, HtmlCtrl::PageWindowFactory pages);
    ModulePage(const ModulePage&) = delete;
    ModulePage& operator=(const ModulePage&) = delete;
    ~ModulePage();

    // The frame the page goes into.
    void setParent(wxWindow* parent) { m_parent = parent; }

    // Connects the owner to a page window just made, before its first navigation.
    using Attach = std::function<void(platform::web::PageWindow&)>;

    // createClient: the rectangle from CLIENTINFO <layoutPrefix>_CORD. Unless restore, makes the
    // page window (attached once), opens the address and, when TOGGLE_TREE_ONSTART says so, has
    // the frame toggle its tree at the root's next tick; with restore it only moves the window.
    // Answers the window the frame shows as the module's client (null for a fake page). With
    // noHistory the start page stays out of the page's history.
    wxWindow* open(const std::string& layoutPrefix, const IniFile& settings, bool restore,
                   const std::string& address, const Attach& attach, bool noHistory = false);

    platform::web::PageWindow* page() const { return m_page.get(); }
    const wxRect& rect() const { return m_rect; }

private:
    GlobalControl* m_root;
    HtmlCtrl::PageWindowFactory m_pages;
    wxWindow* m_parent {nullptr};
    std::unique_ptr<platform::web::PageWindow> m_page;
    wxRect m_rect;
};
