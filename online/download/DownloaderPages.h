#pragma once
// The addresses of the download dialog's conversation with the site: its first page, the marker
// page that names the next package, the package file itself and the delivery report.

#include <cstdint>
#include <optional>
#include <string>

// What the dialog's pages are built from, read on the user-interface thread.
struct DownloaderSite {
    std::string homeSiteUrl;
    std::string userId;
    std::string localSitePath;
    std::string installPath;
    std::string language;

    bool hebrew() const;
    // "h_" for a Hebrew interface, else nothing.
    std::string pagePrefix() const;
};

// What a "Downloader.html?download=<id>&file=<name>" address names.
struct DownloadMarker {
    std::string downloadId;
    std::string fileName;

    // The id that ends the download: the dialog closes.
    bool isEnd() const { return downloadId == "no"; }
};

namespace downloader_pages {

inline constexpr char marker[] = "Downloader.html?download=";
inline constexpr char packageFileName[] = "entemp.wbp";
inline constexpr char localPage[] = "OthersDownload.html";

// Server road: homeSiteUrl//[h_]createWub.asp?u_id=<id as stored>; local road: the local page in
// localSitePath (the current folder when it is empty).
std::string firstPage(const DownloaderSite& site, bool fromServer);

// The marker of a completed address, when it holds one after its first character: the id runs from
// the first "=" to the first "&file=", the file name from the first "file=" to the end.
std::optional<DownloadMarker> parseMarker(const std::string& url);

// A file name that may stand in the package's address: a plain name, no folder, no "..", also
// after percent-decoding.
bool isPlainFileName(const std::string& fileName);

// homeSiteUrl//Factory//<user>//<file>; in Hebrew the user folder is "1" + the coded id with each
// "%" turned into a space.
std::string packageUrl(const DownloaderSite& site, const std::string& fileName);

// installPath\entemp.wbp: where a package is handed to the installer, whichever road brought it.
std::string packageTarget(const std::string& installPath);

// homeSiteUrl//[h_]updateDownload.asp?u_id=<coded id>&n_id=<download id>.
std::string updateDownloadUrl(const DownloaderSite& site, const std::string& downloadId);

// The progress bar's position for received of total bytes: 0 while the total is unknown.
int percentOf(std::uint64_t received, std::uint64_t total);

} // namespace downloader_pages
