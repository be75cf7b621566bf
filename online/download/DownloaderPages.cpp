/*
 * Builds and reads the addresses used between the dialog and the site, as plain string functions
 * without shared state. A download starts at firstPage; a marker address then yields an id and a
 * file name, the name goes into packageUrl and the id returns to the site in updateDownloadUrl.
 * The site's language decides the page prefix and the form of the user's folder.
 */
#include "online/download/DownloaderPages.h"

#include "core/settings/UrlCoder.h"
#include "core/web/UrlMarkers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

bool DownloaderSite::hebrew() const {
    std::string upper = language;
    // toupper needs a value in the unsigned char range; a plain char above 127 could be negative.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == "HEBREW";
}

std::string DownloaderSite::pagePrefix() const {
    return hebrew() ? "h_" : "";
}

namespace downloader_pages {

namespace {

std::string percentDecoded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hexadecimal, so stoi cannot fail: "%2F" becomes "/", while
        // "%2" or "%zz" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string firstPage(const DownloaderSite& site, bool fromServer) {
    if (fromServer) {
        return site.homeSiteUrl + "//" + site.pagePrefix() + "createWub.asp?u_id=" + site.userId;
    }
    std::string folder = site.localSitePath;
    // The separator is added only when missing, and an empty folder gets none, since that would
    // point at the drive's root.
    if (!folder.empty() && folder.back() != '\\') {
        folder += '\\';
    }
    return folder + localPage;
}

std::optional<DownloadMarker> parseMarker(const std::string& url) {
    if (!containsAfterFirst(url, marker)) {
        return std::nullopt;
    }
    DownloadMarker found;
    const std::size_t equals = url.find('=');
    const std::size_t fileKey = url.find("&file=");
    // "Downloader.html?download=12&file=a.wbp" gives the id "12" and the file "a.wbp". The order
    // test keeps the length from wrapping when the first "=" is the one inside "&file=".
    if (equals != std::string::npos && fileKey != std::string::npos && fileKey > equals) {
        found.downloadId = url.substr(equals + 1, fileKey - equals - 1);
    } else if (equals != std::string::npos) {
        // With no file part the rest is the id, so "download=no" gives "no", the end sign, and an
        // empty file name.
        found.downloadId = url.substr(equals + 1);
    }
    if (const std::size_t file = url.find("file="); file != std::string::npos) {
        found.fileName = url.substr(file + 5);
    }
    return found;
}

bool isPlainFileName(const std::string& fileName) {
    // Both forms must pass: "a%2Fb" looks plain as written but decodes to "a/b" and is refused. An
    // empty name is refused too.
    for (const std::string& form : {fileName, percentDecoded(fileName)}) {
        if (form.empty() || form.find_first_of("/\\") != std::string::npos ||
            form.find("..") != std::string::npos) {
            return false;
        }
    }
    return true;
}

std::string packageUrl(const DownloaderSite& site, const std::string& fileName) {
    if (!site.hebrew()) {
        return site.homeSiteUrl + "//Factory//" + site.userId + "//" + fileName;
    }
    std::string coded = UrlCoder(site.language).encode(site.userId);
    // A coded id of "%E0%E1" makes the folder "1 E0 E1".
    std::replace(coded.begin(), coded.end(), '%', ' ');
    return site.homeSiteUrl + "//Factory//1" + coded + "//" + fileName;
}

std::string packageTarget(const std::string& installPath) {
    return installPath + "\\" + packageFileName;
}

std::string updateDownloadUrl(const DownloaderSite& site, const std::string& downloadId) {
    return site.homeSiteUrl + "//" + site.pagePrefix() +
           "updateDownload.asp?u_id=" + UrlCoder(site.language).encode(site.userId) + "&n_id=" + downloadId;
}

int percentOf(std::uint64_t received, std::uint64_t total) {
    if (total == 0) {
        return 0;
    }
    // The counts travel as 32-bit numbers; the quotient is cut, never rounded.
    const auto progress = static_cast<std::uint32_t>(received);
    const auto maximum = static_cast<std::uint32_t>(total);
    // Tested again after the cut to 32 bits: a total of exactly 4294967296 becomes 0 and would
    // otherwise be divided by.
    if (maximum == 0) {
        return 0;
    }
    // The product is formed in double, where it cannot overflow; 2 of 3 bytes give 66.
    return static_cast<int>(static_cast<double>(progress) * 100.0 / static_cast<double>(maximum));
}

} // namespace downloader_pages
