/*
 * Hosts the sign-up page in a panel and reads the page's navigation as messages. An address about
 * to load that ends in a marker is cancelled and turned into a posted action, while an address
 * that has finished loading may carry the new account to the host. create hooks the events up once
 * the page exists, and destroy takes page and panel down again.
 */
#include "hub/dialogs/RegistrationPageCtrl.h"

#include "core/settings/Log.h"
#include "core/settings/UrlCoder.h"
#include "core/web/SiteOrigin.h"

#include <algorithm>

using platform::web::NavigationDecision;

RegistrationPageCtrl::RegistrationPageCtrl(Pages pages, Host host)
    : m_pages(std::move(pages)), m_host(std::move(host)),
      m_events(std::make_shared<platform::web::PageEvents>()) {
    m_events->beforeNavigate = [this](const std::string& url) { return onBeforeNavigate(url); };
    m_events->navigateComplete = [this](const std::string& url) { onNavigateComplete(url); };
}

RegistrationPageCtrl::~RegistrationPageCtrl() {
    destroy();
}

bool RegistrationPageCtrl::create(wxWindow* parent, const wxRect& rect,
                                  const HtmlCtrl::PageWindowFactory& factory) {
    destroy();
    m_rect = rect;
    const int border = hiddenBorder;
    // With a border of 2, a rect at (10, 10) of 200 × 100 gives a panel at (12, 12) of 196 × 96.
    // The page sits at (-2, -2) inside it in full size, so its border falls outside the panel and
    // is clipped.
    const wxRect shown = wxRect(rect).Deflate(border);
    m_frame = new wxPanel(parent, wxID_ANY, shown.GetPosition(),
                          wxSize(std::max(shown.width, 0), std::max(shown.height, 0)), wxBORDER_NONE);
    if (!m_ctrl.create(m_frame, windowName, childId, wxRect(wxPoint(-border, -border), rect.GetSize()),
                       factory)) {
        // The panel stays in m_frame here; the next create or destroy removes it.
        return false;
    }
    m_ctrl.page()->setEvents(m_events);
    return true;
}

void RegistrationPageCtrl::navigate(const std::string& address, bool noHistory) {
    m_ctrl.navigate(address, noHistory);
}

void RegistrationPageCtrl::destroy() {
    // The page goes first, because destroying the panel takes its child windows with it.
    m_ctrl.destroy();
    if (m_frame != nullptr) {
        m_frame->Destroy();
        m_frame = nullptr;
    }
}

NavigationDecision RegistrationPageCtrl::onBeforeNavigate(const std::string& url) {
    platform::web::PageWindow* const page = m_ctrl.page();
    if (registration::endsWith(url, registration::toSiteMarker)) {
        if (page != nullptr) {
            // Posted, so the new navigation starts after this handler has answered cancel for the
            // old one.
            page->post([this] { navigate(m_pages.secondPage, true); });
        }
        return NavigationDecision::cancel;
    }
    if (registration::endsWith(url, registration::finishedMarker)) {
        if (page != nullptr) {
            page->post([this] {
                if (m_host.finished) {
                    m_host.finished();
                }
            });
        }
        return NavigationDecision::cancel;
    }
    return NavigationDecision::allow;
}

void RegistrationPageCtrl::onNavigateComplete(const std::string& url) {
    std::optional<registration::Account> account = registration::accountFromFinalAddress(url);
    if (!account) {
        return;
    }
    // The address carries the password: it is named in no log line.
    if (!isSiteOrigin(url, m_pages.homeSiteUrl, m_pages.localFolder)) {
        logError("Sign-up: an account page from elsewhere is ignored");
        return;
    }
    if (m_pages.decodeValues) {
        const UrlCoder coder(m_pages.language);
        account->userId = coder.decode(account->userId);
        account->password = coder.decode(account->password);
    }
    // Tested after decoding, so the check sees exactly what the host would get.
    if (account->userId.empty() || account->password.empty()) {
        logError("Sign-up: the site's last page named no account");
        return;
    }
    if (m_host.signedUp) {
        m_host.signedUp(*account);
    }
}
