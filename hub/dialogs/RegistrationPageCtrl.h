#pragma once
// The page inside the sign-up dialog. It leads from the local first page to the site's form,
// takes the new account from the address of the site's last page and hands the dialog the end.

#include "hub/dialogs/HtmlCtrl.h"
#include "hub/dialogs/RegistrationAddress.h"

#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class RegistrationPageCtrl {
public:
    static constexpr int childId = 1022;
    static constexpr char windowName[] = "Message";
    // The page's own border is hidden under the dialog's skin.
    static constexpr int hiddenBorder = 2;

    struct Pages {
        // The site's form, shown when the first page asks for it.
        std::string secondPage;
        // Only the site and the folder of the local first page may report a new account.
        std::string homeSiteUrl;
        std::filesystem::path localFolder;
        // A CD installation's site codes the values in the language's form coding.
        bool decodeValues {false};
        std::string language;
    };
    // What the dialog hears: the new account (never empty values), and the end of the sign-up
    // (always through PageWindow::post, never inside a page event).
    struct Host {
        std::function<void(const registration::Account& account)> signedUp;
        std::function<void()> finished;
    };

    RegistrationPageCtrl(Pages pages, Host host);
    RegistrationPageCtrl(const RegistrationPageCtrl&) = delete;
    RegistrationPageCtrl& operator=(const RegistrationPageCtrl&) = delete;
    ~RegistrationPageCtrl();

    // Makes the page over rect of parent (a panel that hides the page's border, the page inside
    // it); false when no page window could be made.
    bool create(wxWindow* parent, const wxRect& rect, const HtmlCtrl::PageWindowFactory& factory);
    void navigate(const std::string& address, bool noHistory);
    // Takes the page window down now, and with it its back/forward list (the final address
    // carries the password).
    void destroy();

    // The page protocol: the markers and the final address.
    platform::web::NavigationDecision onBeforeNavigate(const std::string& url);
    void onNavigateComplete(const std::string& url);

    platform::web::PageWindow* page() const { return m_ctrl.page(); }
    // The rectangle of the skin's settings (the panel shows it less the hidden border).
    const wxRect& rect() const { return m_rect; }
    const std::string& secondPage() const { return m_pages.secondPage; }

private:
    const Pages m_pages;
    Host m_host;
    HtmlCtrl m_ctrl;
    wxRect m_rect;
    wxPanel* m_frame {nullptr};
    std::shared_ptr<platform::web::PageEvents> m_events;
};
