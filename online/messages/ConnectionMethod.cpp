#include "online/messages/ConnectionMethod.h"

#include "hub/app/PathParts.h"

#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"
#include "platform/net/DownloadToFile.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::atomic<std::uint32_t> g_calls {0};

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A value the debug log can hold on one line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

ConnectionMethod::ConnectionMethod(Download download) : m_download(std::move(download)) {
    if (!m_download) {
        m_download = [](const std::string& url, const std::string& path) {
            platform::net::DownloadOptions options;
            options.connectTimeout = connectTimeout;
            options.totalTimeout = totalTimeout;
            return platform::net::downloadToFile(url, path, {}, options);
        };
    }
    const char* section = platform::Profile::installUS;
    m_method = m_profile.readString(section, "connMethood", "");
    if (m_method.empty() &&
        platform::fs::equalsIgnoringCase(m_profile.readString(section, "installMethood", ""), "internet")) {
        // Written once, on the first start after an installation over the internet.
        if (!m_profile.writeString(section, "connMethood", dialUpConnected() ? modem : lan)) {
            throw Exception("AfxGetApp()->WriteProfileString failed");
        }
        m_method = m_profile.readString(section, "connMethood", "");
    }
}

bool ConnectionMethod::isOnline() const {
    // A stored "modem" counts as the network connection: profiles from dial-up installations
    // would otherwise stay offline for ever.
    if (platform::fs::equalsIgnoringCase(m_method, modem)) {
        return true;
    }
    return platform::fs::equalsIgnoringCase(m_method, lan);
}

std::string ConnectionMethod::installFolder() const {
    return m_profile.readString(platform::Profile::installUS, "QuorvanaPath", ".");
}

std::string ConnectionMethod::popDataPath() const {
    return platform::fs::resolvePath(platform::fs::joinPath(installFolder(), popDataName, '/'));
}

void ConnectionMethod::log(const std::string& section, const std::string& key,
                           const std::string& value) const {
    // A settings file cannot hold '=' in a key (the first one ends it): such keys are written
    // with ':' in its place.
    std::string safeKey = key;
    std::replace(safeKey.begin(), safeKey.end(), '=', ':');
    IniFile(platform::fs::joinPath(installFolder(), debugLogName, '/')).writeString(section, safeKey, value);
}

std::uint32_t ConnectionMethod::callCount() {
    return g_calls.load();
}

bool ConnectionMethod::isAcceptableCategory(const std::string& category) {
    if (category.empty()) {
        return false;
    }
    for (const char c : category) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

std::string ConnectionMethod::targetFor(const std::string& url) const {
    std::string name = "new_" + PathParts(url).fileName;
    if (platform::fs::equalsIgnoringCase(name, popDataName)) {
        name = popDataName;
    }
    return platform::fs::resolvePath(platform::fs::joinPath(installFolder(), name, '/'));
}

bool ConnectionMethod::fetch(const std::string& url, const std::string& target) {
    return m_download(url, target).succeeded();
}

bool ConnectionMethod::downloadToNewFile(const std::string& url) {
    if (!isOnline()) {
        return true;
    }
    fetch(url, targetFor(url));
    return false;
}

bool ConnectionMethod::downloadFileAndAddToPopData(const std::string& category) {
    const std::uint32_t n = ++g_calls;
    if (!isAcceptableCategory(category)) {
        log("downloadFileAndAddToPopData", "refused category" + std::to_string(n), oneLine(category));
        return false;
    }
    const std::string url = m_profile.readString(platform::Profile::installUS, "homeSiteUrl", "") +
                            "//usersMessages//" + category + "//POPDATA";
    if (!isOnline()) {
        return true;
    }
    const std::string target = popDataPath();
    if (!fileExists(target)) {
        return downloadToNewFile(url);
    }

    // The rows of the categories fetched before in this pass go after the new ones.
    std::vector<DbTable> kept;
    {
        DbTable table(popDataName, installFolder());
        table.selectWhere("", "");
        while (table.fetchNext()) {
            kept.emplace_back(table);
        }
    }
    log("downloadFileAndAddToPopData", "finish update memory" + std::to_string(n), category);
    // The download replaces the file only when it succeeded: a failed fetch leaves the earlier
    // categories' rows in place rather than losing them.
    const bool fetched = fetch(url, target);
    log("downloadFileAndAddToPopData", "finish download" + std::to_string(n), "0");
    if (fetched) {
        DbTable table(popDataName, installFolder());
        for (const DbTable& row : kept) {
            table.copyValuesFrom(row);
            table.addRecord();
        }
    }
    return false;
}
