#pragma once
// A request as the routes see it: the normalised path, the parsed query and the Hebrew flag of an
// "h_" page name.

#include "tools/siteserver/QueryParams.h"

#include <string>

namespace siteserver {

struct SiteRequest {
    // Normalised ("/GamePics/Kiwi/GamePic.gif"), in the request's letter case.
    std::string path;
    // Below a folder route: the rest of the path without the folder ("Kiwi/GamePic.gif").
    std::string rest;
    QueryParams query;
    // Reached through the "h_" form of the page's name: answer with Hebrew page texts.
    bool hebrew {false};
    // The target as it arrived, for redirects that keep it.
    std::string target;
};

} // namespace siteserver
