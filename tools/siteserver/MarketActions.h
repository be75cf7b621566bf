#pragma once
// The exchange's actions, each for a signed-in account and each ending on the market (which leads
// the hub on to the custody report they leave): posting an offer, proposing a swap, settling a
// deal and taking an offer back. A request the market cannot serve gets a friendly page and
// changes nothing.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

namespace siteserver {

// "/postDone.asp?offer=<characterId>&pic=<picture file>&typeId=<T>&u_id&u_pass".
SiteResponse postDone(const SiteRequest& request, SiteContext& context);
// "/replyDone.asp?offer=<offerId>&ids=<id>+<id>+&types=<T>+<T>+&u_id&u_pass".
SiteResponse replyDone(const SiteRequest& request, SiteContext& context);
// "/[h_]exchangeWub[CD].asp?status=market&deal=<replyId>&accept=1|0&u_id&u_pass" (the deal text is
// the market page's "radioRes").
SiteResponse exchangeWub(const SiteRequest& request, SiteContext& context);
// "/withdraw.asp?offer=<offerId>&u_id&u_pass".
SiteResponse withdrawOffer(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
