#pragma once
// The account sign-up dialog: a skinned window with a page in which the user fills in the site's
// sign-up form; when the site's last page reports the new account, the dialog holds it.

#include "hub/dialogs/HtmlCtrl.h"
#include "hub/dialogs/RegistrationPageCtrl.h"
#include "hub/dialogs/SkinnedDialog.h"

#include <string>

class HoverBitmapButton;

class UIRegistration : public SkinnedDialog {
public:
    static constexpr int closeButtonId = 1021;

    // Where the dialog runs: the installation's kind and language choose the site's form page
    // and the coding of the account's values.
    struct Installation {
        bool cdInstallation {false};
        std::string language {"English"};
    };

    // Makes the window from its template with the skin and opens the first page (a local file);
    // not shown yet. The site's form lies below siteAddress.
    UIRegistration(const std::string& firstPage, const std::string& siteAddress, wxWindow* parent,
                   const Installation& installation, const HtmlCtrl::PageWindowFactory& pages);
    ~UIRegistration() override;

    // Filled once the site has reported a new account (then done is 1); empty before.
    const std::string& userId() const { return m_userId; }
    const std::string& password() const { return m_password; }
    int done() const { return m_done; }

    const std::string& firstPage() const { return m_firstPage; }
    const std::string& secondPage() const { return m_pageCtrl.secondPage(); }
    RegistrationPageCtrl& pageCtrl() { return m_pageCtrl; }
    HoverBitmapButton* closeButton() const { return m_closeButton; }

private:
    void onInitDialog(const HtmlCtrl::PageWindowFactory& pages);
    void onSignedUp(const registration::Account& account);
    // Ends the modal run; after a sign-up the page (and its history) goes at once.
    void finish(int result);

    const std::string m_firstPage;
    RegistrationPageCtrl m_pageCtrl;
    std::string m_userId;
    std::string m_password;
    int m_done {0};
    HoverBitmapButton* m_closeButton {nullptr};
};
