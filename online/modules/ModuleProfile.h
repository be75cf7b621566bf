#pragma once
// What the site's modules read of the user's profile and the root: the account, the site's
// address and the installation, the coding of account values, and whether a page is the site's.

#include <string>

class GlobalControl;

class ModuleProfile {
public:
    struct Account {
        std::string userId;
        std::string password;
    };

    explicit ModuleProfile(GlobalControl* root) : m_root(root) {}

    // A value of [InstallUS]; empty (or the default) without a root.
    std::string value(const std::string& key) const;
    int intValue(const std::string& key, int defaultValue) const;
    void writeInt(const std::string& key, int value) const;

    Account account() const;
    // The value as the current language's URL coder gives it (coded in Hebrew only).
    std::string encoded(const std::string& text) const;
    // Whether url is a page of the site or of the installation: the only pages the account and
    // the site's markers are for.
    bool onSite(const std::string& url) const;

    GlobalControl* root() const { return m_root; }

private:
    GlobalControl* m_root;
};
