/*
 * Runs the account sign-up window: it puts a skin and a close button on the template dialog, opens
 * a local first page and keeps the account that the page control reports. The page control answers
 * through two callbacks, one that stores the account and one that ends the dialog with OK. The
 * close button, Escape and the window's close request end it with Cancel. Each of these endings
 * goes through finish, which drops the page early once an account has been stored.
 */
#include "hub/dialogs/UIRegistration.h"

#include "hub/dialogs/RegistrationSkin.h"
#include "hub/frame/HoverBitmapButton.h"

#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <filesystem>

namespace {

// Collects what the page control needs to know before it exists. Without a first page, localFolder
// stays empty.
RegistrationPageCtrl::Pages pagesOf(const std::string& firstPage, const std::string& siteAddress,
                                    const UIRegistration::Installation& installation) {
    RegistrationPageCtrl::Pages pages;
    pages.secondPage =
        registration::secondPage(siteAddress, installation.cdInstallation, installation.language);
    pages.homeSiteUrl = siteAddress;
    if (!firstPage.empty()) {
        std::error_code error;
        // The overload with an error code does not throw when the path cannot be made absolute; it
        // returns an empty path, and localFolder is then empty too.
        const std::filesystem::path first =
            std::filesystem::absolute(platform::fs::resolvePath(firstPage), error);
        pages.localFolder = first.parent_path();
    }
    pages.decodeValues = installation.cdInstallation;
    pages.language = installation.language;
    return pages;
}

} // namespace

UIRegistration::UIRegistration(const std::string& firstPage, const std::string& siteAddress, wxWindow* parent,
                               const Installation& installation, const HtmlCtrl::PageWindowFactory& pages)
    : SkinnedDialog(resources::registrationTemplate, parent), m_firstPage(firstPage),
      m_pageCtrl(
          pagesOf(firstPage, siteAddress, installation),
          RegistrationPageCtrl::Host {[this](const registration::Account& account) { onSignedUp(account); },
                                      [this] { finish(resources::idOk); }}) {
    // Replaces the Cancel id set by the base dialog, so Escape now acts as a press of the close
    // button.
    SetEscapeId(closeButtonId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { finish(resources::idCancel); }, closeButtonId);
    // Handlers bound later are tried first, so this one runs before the base dialog's, and without
    // a Skip the base handler is not reached.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { finish(resources::idCancel); });
    onInitDialog(pages);
    CentreOnScreen();
}

// After a sign-up, finish has already called destroy, so destroy must accept a repeated call.
UIRegistration::~UIRegistration() {
    // The page goes before the window that holds it.
    m_pageCtrl.destroy();
}

void UIRegistration::onInitDialog(const HtmlCtrl::PageWindowFactory& pages) {
    loadSkinBitmap(RegistrationSkin::background);
    const RegistrationSkin skin = RegistrationSkin::read();

    m_closeButton = new HoverBitmapButton(this, closeButtonId, skin.closeButton.GetPosition(),
                                          skin.closeButton.GetSize());
    m_closeButton->loadStateBitmap(RegistrationSkin::closePicture, HoverBitmapButton::normalState);
    m_closeButton->loadStateBitmap(RegistrationSkin::closeOverPicture, HoverBitmapButton::hoverState);

    // A failure to make the page is only logged: the dialog still opens with its skin and close
    // button, and the user can leave it.
    if (!m_pageCtrl.create(this, skin.page, pages)) {
        logError("Sign-up: no page window: " + platform::web::pageWindowsUnavailable());
    } else if (!m_firstPage.empty()) {
        m_pageCtrl.navigate(m_firstPage, true);
    }
    setTransparency(skin.transColor, true);
}

void UIRegistration::onSignedUp(const registration::Account& account) {
    m_userId = account.userId;
    m_password = account.password;
    m_done = 1;
}

// The result and done() are independent: closing the window after a reported account returns
// Cancel, yet done() stays 1 and the account can still be read.
void UIRegistration::finish(int result) {
    if (m_done != 0) {
        m_pageCtrl.destroy();
    }
    endDialog(result);
}
