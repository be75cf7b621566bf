#include "tools/siteserver/FactoryPage.h"

#include "tools/siteserver/SitePage.h"

namespace siteserver {

std::string factoryLink(std::string_view page) {
    return "/PUT_PARAMS-" + std::string(page);
}

std::string factoryPage(const FactoryPageParts& parts) {
    // The hub hands the account over before it follows a factory link; the links it builds carry
    // the account already, so the pages keep nothing of it.
    std::string script = "function injectUserDetails(uid, pwd) {}\n"
                         "function openStore() { document.getElementById('hiddenStoreButton').click(); }\n";
    if (!parts.message.empty()) {
        script += "window.addEventListener('load', function () {\n"
                  "  if (window.mainApp && typeof window.mainApp.SetMessage === 'function') {\n"
                  "    window.mainApp.SetMessage(" +
                  scriptString(parts.message) +
                  ");\n"
                  "  }\n"
                  "});";
    }
    std::string body = parts.body;
    body += "\n<button id=\"hiddenStoreButton\" type=\"button\" hidden></button>"
            "<input type=\"hidden\" id=\"storeLink\" value=\"";
    body += htmlEscape(factoryStoreLink);
    body += "\">";
    return fittedPage(parts.title, body, parts.hebrew, script);
}

} // namespace siteserver
