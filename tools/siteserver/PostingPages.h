#pragma once
// The exchange's posting pages: a new offer ("InReplyTo=0") and a swap proposed for an offer on
// the market. The hub hands them the user's picks in its tree through setReplyWub(postId, picture)
// (setReplyWub(postId, typeId, typeName, picture) on a CD installation) and its double-clicks
// through addWubToList(); both are defined on every posting page.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

namespace siteserver {

// "/post.asp", "/[h_]postCD.asp": "?InReplyTo=0&u_id&n_id[&typeId]&u_pass" or
// "?InReplyTo=<offerId>&u_id&u_pass".
SiteResponse postingPage(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
