#pragma once
// What the routes work on: the state (the server holds its lock while a route runs), the data
// folder, the users' message tables, the type library, the calendar, the folder of built
// packages and the server's own address.

#include "tools/siteserver/DataFolder.h"
#include "tools/siteserver/SiteClock.h"
#include "tools/siteserver/SiteState.h"
#include "tools/siteserver/TypeLibrary.h"
#include "tools/siteserver/UsersMessages.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace siteserver {

class SiteContext {
public:
    SiteContext(SiteState& state, const DataFolder& data, const UsersMessages& messages,
                const TypeLibrary& library, const SiteClock& clock, std::filesystem::path packagesFolder,
                std::string siteAddress = {})
        : state(state), data(data), messages(messages), library(library), clock(clock),
          siteAddress(std::move(siteAddress)), m_packagesFolder(std::move(packagesFolder)) {}

    SiteState& state;
    const DataFolder& data;
    const UsersMessages& messages;
    const TypeLibrary& library;
    const SiteClock& clock;
    // "http://127.0.0.1:<port>" and the site's base path, for the addresses the hub needs whole;
    // empty before the server is bound.
    const std::string siteAddress;

    // The folder of a user's packages, below the server's working data (never the site data).
    // Ids may be "." or "..": the folder name escapes everything but letters, digits, "_" and "-".
    std::filesystem::path userPackageFolder(std::string_view userId) const;

private:
    std::filesystem::path m_packagesFolder;
};

} // namespace siteserver
