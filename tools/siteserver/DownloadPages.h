#pragma once
// The download loop of the program's download dialog: "[h_]createWub.asp" builds a package for
// every pending order and arriving character and leads to the first pending one, "Downloader.html" is the
// small page the dialog shows, and "[h_]updateDownload.asp" marks a package delivered and leads to the next.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

#include <string>

namespace siteserver {

struct PendingPackage;

// "/Downloader.html?download=<id>&file=<file>" for a package, "…download=no&file=" for none: the
// program takes the id up to "&file=" and the file name to the end.
std::string downloaderLocation(const PendingPackage* next);

SiteResponse createWub(const SiteRequest& request, SiteContext& context);
SiteResponse downloaderPage(const SiteRequest& request, SiteContext& context);
SiteResponse updateDownload(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
