/*
 * Turns a user id into a folder path, so "Kim" and "KIM" share "kim".
 */
#include "tools/siteserver/SiteContext.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

std::filesystem::path SiteContext::userPackageFolder(std::string_view userId) const {
    return m_packagesFolder / percentEscape(lowerAscii(userId), "_-");
}

} // namespace siteserver
