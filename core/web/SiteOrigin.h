#pragma once
// Whether a page may make the program act: markers count only on pages of the site itself or on
// the installation's own pages, never on a page that some other site (or a link) brought in.

#include <filesystem>
#include <string>

// True when url has the scheme, host and port of homeSiteUrl (letter case of scheme and host
// ignored, 80 for http and 443 for https when no port is written), or when url is a file: URL
// whose percent-decoded path lies inside installFolder. The file test is on the text of the path:
// any ".." component, a relative path or a path beside the folder (a sibling whose name merely
// begins like it) is outside.
bool isSiteOrigin(const std::string& url, const std::string& homeSiteUrl,
                  const std::filesystem::path& installFolder);
