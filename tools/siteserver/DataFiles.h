#pragma once
// Answers from the data folder: pages and stylesheets as text, everything else (pictures,
// packages, tables) as uncached binary bytes; 404 with no body for a name the folder lacks.

#include "tools/siteserver/DataFolder.h"
#include "tools/siteserver/SiteResponse.h"

#include <filesystem>
#include <string_view>

namespace siteserver {

// The file at relativePath of data, matched ignoring case.
SiteResponse serveDataFile(const DataFolder& data, std::string_view relativePath);
// The bytes of file with the content type its extension calls for.
SiteResponse serveFile(const std::filesystem::path& file);

} // namespace siteserver
