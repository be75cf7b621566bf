#include "hub/dialogs/RegistrationAddress.h"

#include "platform/FileSystem.h"

namespace registration {

namespace {

// The value after the last "=" of the part after the last "&" (the whole text when it has no
// "&"), and the text before that "&" (nothing when there is none).
std::string takeLastValue(std::string& text) {
    const std::size_t amp = text.rfind('&');
    const std::string part = amp == std::string::npos ? text : text.substr(amp + 1);
    text.erase(amp == std::string::npos ? 0 : amp);
    const std::size_t equals = part.rfind('=');
    return equals == std::string::npos ? std::string() : part.substr(equals + 1);
}

} // namespace

std::string secondPage(const std::string& siteAddress, bool cdInstallation, const std::string& language) {
    if (!cdInstallation) {
        return siteAddress + "/CDpassport.html";
    }
    return siteAddress + (platform::fs::equalsIgnoringCase(language, "HEBREW") ? "/CoDPassportFromCD-Heb.html"
                                                                               : "/CDpassportFromCD.asp");
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::optional<Account> accountFromFinalAddress(const std::string& url) {
    if (!endsWith(url, successMarker)) {
        return std::nullopt;
    }
    // The "&OK" goes: the marker and the "&" before it.
    std::string rest = url.substr(0, url.size() >= 3 ? url.size() - 3 : 0);
    Account account;
    account.password = takeLastValue(rest);
    account.userId = takeLastValue(rest);
    return account;
}

} // namespace registration
