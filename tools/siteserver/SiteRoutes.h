#pragma once
// The server's endpoints, registered in one list.

#include "tools/siteserver/SiteRouter.h"

namespace siteserver {

void registerSiteRoutes(SiteRouter& router);

} // namespace siteserver
