#include "tools/siteserver/SiteContext.h"

#include "tools/siteserver/SitePath.h"

#include <cstdio>

namespace siteserver {

std::filesystem::path SiteContext::userPackageFolder(std::string_view userId) const {
    std::string name;
    for (const char c : lowerAscii(userId)) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            name += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    return m_packagesFolder / name;
}

} // namespace siteserver
