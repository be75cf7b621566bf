#pragma once
// Sign-up: the form page, the account it creates, and the page whose "goToQV" link tells the
// program that the account is ready.

#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SiteRequest.h"
#include "tools/siteserver/SiteResponse.h"

namespace siteserver {

// "CDpassport.html" and its CD forms: the form submitting to "/signup.asp".
SiteResponse signUpForm(const SiteRequest& request, SiteContext& context);
// "/signup.asp?user=<id>&pass=<pw>": a new id gets its account and a redirect to
// "/signupDone.asp?status=1&user=<id>&pass=<pw>&OK"; a taken or invalid one the form again.
SiteResponse signUp(const SiteRequest& request, SiteContext& context);
SiteResponse signUpDone(const SiteRequest& request, SiteContext& context);

} // namespace siteserver
