/*
 * Reads and writes the user's profile through the root and keeps no copy, so a changed account or
 * site address shows at the next call. The missing root is handled here, which spares the modules
 * their own tests.
 */
#include "online/modules/ModuleProfile.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/UrlCoder.h"
#include "core/web/SiteOrigin.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"

std::string ModuleProfile::value(const std::string& key) const {
    return m_root != nullptr ? m_root->getProfileString(platform::Profile::installUS, key, "")
                             : std::string();
}

int ModuleProfile::intValue(const std::string& key, int defaultValue) const {
    return m_root != nullptr ? m_root->getProfileInt(platform::Profile::installUS, key, defaultValue)
                             : defaultValue;
}

void ModuleProfile::writeInt(const std::string& key, int value) const {
    if (m_root != nullptr) {
        m_root->writeProfileString(platform::Profile::installUS, key, std::to_string(value));
    }
}

ModuleProfile::Account ModuleProfile::account() const {
    return {value("User_id"), value(platform::Profile::passwordKey)};
}

std::string ModuleProfile::encoded(const std::string& text) const {
    return UrlCoder(m_root != nullptr ? m_root->language() : std::string()).encode(text);
}

// The address is compared with two places, both looked up at the call: the home site's address and
// the installation folder, which is resolved to a path first.
bool ModuleProfile::onSite(const std::string& url) const {
    return isSiteOrigin(url, value("homeSiteUrl"), platform::fs::resolvePath(value("QuorvanaPath")));
}
