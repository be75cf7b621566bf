#pragma once
// Whether the site can be reached now, the fetch of the users' message tables into the
// installation folder (merged into one "new_PopData" over a download pass) and the agent's debug log.

#include "platform/Profile.h"
#include "platform/net/DownloadResult.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class ConnectionMethod {
public:
    static constexpr const char* debugLogName = "3rIdazuDebug.txt";
    // The one name of the merged message table; found on disk ignoring case.
    static constexpr const char* popDataName = "new_PopData";
    static constexpr const char* lan = "lan";
    static constexpr const char* modem = "modem";
    // The download blocks the user-interface thread: it may never hang it for long.
    static constexpr std::chrono::seconds connectTimeout {10};
    static constexpr std::chrono::seconds totalTimeout {60};

    // Fetches url into the file path; the default is platform::net::downloadToFile with the
    // timeouts above. A failure must leave path as it was.
    using Download =
        std::function<platform::net::DownloadResult(const std::string& url, const std::string& path)>;

    explicit ConnectionMethod(Download download = {});

    // This system has no dial-up connections: the connection is always the network one.
    bool dialUpConnected() const { return false; }
    // "lan" and "modem" (any case) are online; anything else is offline.
    bool isOnline() const;
    // One entry of the debug log in the installation folder; throws Exception when it cannot be
    // written.
    void log(const std::string& section, const std::string& key, const std::string& value) const;
    // True when nothing was fetched because the computer is offline; false after an attempt,
    // whatever its outcome. The target is the installation folder + "new_" + the URL's file name
    // without its extension.
    bool downloadToNewFile(const std::string& url);
    // Fetches one category's table and keeps the rows of the categories fetched before it in this
    // pass after the new rows. True when offline (nothing fetched or changed).
    bool downloadFileAndAddToPopData(const std::string& category);

    const std::string& method() const { return m_method; }
    // The profile's installation folder (InstallUS/QuorvanaPath).
    std::string installFolder() const;
    // The merged message table's path in the installation folder, as found on disk.
    std::string popDataPath() const;
    // Calls of downloadFileAndAddToPopData in this process.
    static std::uint32_t callCount();
    // Category names go into the URL path raw: only letters, digits, '_' and '-' are taken.
    static bool isAcceptableCategory(const std::string& category);

private:
    // Fetches url into target (a failure leaves target as it was); false when it failed.
    bool fetch(const std::string& url, const std::string& target);
    std::string targetFor(const std::string& url) const;

    platform::Profile m_profile;
    std::string m_method;
    Download m_download;
};
