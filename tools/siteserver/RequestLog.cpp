/*
 * Turns each request it is given into one text line and appends it to a file or standard error.
 * write() builds the whole line first, masking the target on the way, and takes the mutex only for
 * the output, so lines from several threads don't mix but may land slightly out of time order.
 */
#include "tools/siteserver/RequestLog.h"

#include "tools/siteserver/AccountStore.h"
#include "tools/siteserver/QueryParams.h"
#include "tools/siteserver/SitePath.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace siteserver {

namespace {

// The key is decoded and lower-cased before comparing, as in QueryParams::get, so "P%61SS" counts
// as "pass".
bool isPasswordKey(std::string_view rawKey) {
    const std::string key = lowerAscii(formDecode(rawKey));
    if (key == "pass") {
        return true;
    }
    for (const std::string_view passwordKey : AccountStore::passwordKeys) {
        if (key == passwordKey) {
            return true;
        }
    }
    return false;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    // write() calls this outside the lock, so the time goes into a local struct rather than
    // localtime's shared buffer.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

std::string maskPasswords(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) {
        return std::string(target);
    }
    std::string masked(target.substr(0, question + 1));
    const std::string_view query = target.substr(question + 1);
    // The same items the query parser sees, so that no way of splitting hides a password from it.
    forEachQueryItem(query, [&](std::string_view item, std::size_t end) {
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && isPasswordKey(item.substr(0, equals))) {
            masked.append(item.substr(0, equals + 1)).append("***");
        } else {
            masked.append(item);
        }
        // end is the position of the separator after the item, or query.size() for the last one.
        // Copying the separator itself keeps "&" and "?" apart: "?a=1?pass=x&b=2" becomes
        // "?a=1?pass=***&b=2".
        if (end < query.size()) {
            masked += query[end];
        }
    });
    return masked;
}

RequestLog::RequestLog(const std::filesystem::path& file) {
    if (!file.empty()) {
        m_file.open(file, std::ios::app | std::ios::binary);
        // If the file can't be opened, m_toFile stays false and lines go to standard error.
        m_toFile = m_file.is_open();
    }
}

void RequestLog::write(std::string_view method, std::string_view target, int status) {
    const std::string line = timestamp() + " " + std::to_string(status) + " " + std::string(method) + " " +
                             maskPasswords(target) + "\n";
    const std::lock_guard lock(m_mutex);
    if (m_toFile) {
        m_file << line << std::flush;
    } else {
        std::cerr << line << std::flush;
    }
}

} // namespace siteserver
