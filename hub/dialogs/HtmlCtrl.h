#pragma once
// A web page as an ordinary child control of a dialog: made over a rectangle of its parent,
// destroyed with the object that holds it (never by itself).

#include "platform/web/PageWindow.h"

#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <string>

class HtmlCtrl {
public:
    using PageWindowFactory = std::function<std::unique_ptr<platform::web::PageWindow>(
        wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
        const std::string& name)>;

    // The program's page windows; tests hand in a fake.
    static PageWindowFactory webKitPages();

    HtmlCtrl() = default;
    HtmlCtrl(const HtmlCtrl&) = delete;
    HtmlCtrl& operator=(const HtmlCtrl&) = delete;
    ~HtmlCtrl();

    // Makes the page window as a visible child of parent over rect; false when it could not be
    // made. A second call replaces the first page window.
    bool create(wxWindow* parent, const std::string& name, wxWindowID id, const wxRect& rect,
                const PageWindowFactory& factory);
    void navigate(const std::string& address, bool noHistory);
    // Destroys the page window now; the control is then empty.
    void destroy();

    platform::web::PageWindow* page() const { return m_page.get(); }
    const std::string& name() const { return m_name; }
    const wxRect& rect() const { return m_rect; }

private:
    std::unique_ptr<platform::web::PageWindow> m_page;
    std::string m_name;
    wxRect m_rect;
};
