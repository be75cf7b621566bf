/*
 * Creates accounts through three pages. The form sends "user" and "pass" as query parameters to
 * signUp, which leaves the decision to the account store and either redirects to the done page or
 * shows the form again with the reason. The done page only greets the user and changes nothing.
 */
#include "tools/siteserver/SignUpPages.h"

#include "tools/siteserver/SitePage.h"

namespace siteserver {

namespace {

// An empty message leaves the paragraph out. message is plain text and is escaped here, so callers
// pass user input as it came. The pattern and maxlength attributes act in the browser only; the
// result of accounts.signUp is what decides.
std::string formPage(std::string_view message) {
    std::string body = "<h1>Create your account</h1>\n";
    if (!message.empty()) {
        body += "<p class=\"message\">" + htmlEscape(message) + "</p>\n";
    }
    body +=
        "<form action=\"/signup.asp\" method=\"get\">\n"
        "<p>User name: <input name=\"user\" pattern=\"[A-Za-z0-9._-]+\" maxlength=\"64\" required></p>\n"
        "<p>Password: <input name=\"pass\" type=\"password\" pattern=\"[A-Za-z0-9._-]+\" maxlength=\"64\" "
        "required></p>\n"
        "<p>Letters, digits, \".\", \"_\" and \"-\" only.</p>\n"
        "<p><input type=\"submit\" value=\"Sign up\"></p>\n</form>";
    return sitePage("Sign up", body);
}

} // namespace

SiteResponse signUpForm(const SiteRequest&, SiteContext&) {
    return SiteResponse::page(formPage({}));
}

SiteResponse signUp(const SiteRequest& request, SiteContext& context) {
    const std::string id = request.query.value("user");
    const std::string password = request.query.value("pass");
    switch (context.state.accounts.signUp(id, password)) {
    case AccountStore::SignUp::Created:
        // Only a created account alters the state, so the other outcomes don't mark it.
        context.state.markChanged();
        // Both are [A-Za-z0-9._-]: nothing to encode. The program reads them back from this URL.
        return SiteResponse::redirect("/signupDone.asp?status=1&user=" + id + "&pass=" + password + "&OK");
    case AccountStore::SignUp::Taken:
        return SiteResponse::page(formPage("The user name \"" + id + "\" is taken; please choose another."));
    case AccountStore::SignUp::Invalid:
        break;
    }
    return SiteResponse::page(
        formPage("User names and passwords use letters, digits, \".\", \"_\" and \"-\"."));
}

SiteResponse signUpDone(const SiteRequest& request, SiteContext&) {
    return SiteResponse::page(sitePage("Welcome", "<h1>Welcome, " + htmlEscape(request.query.value("user")) +
                                                      "!</h1>\n<p>Your account is ready.</p>\n"
                                                      "<p><a href=\"goToQV\">Back</a></p>"));
}

} // namespace siteserver
