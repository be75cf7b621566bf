#include "platform/CredentialStore.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The file holds one line per secret: the name, "=", the secret's bytes in hexadecimal (so that
// no byte of a secret can break the line structure).
using Entries = std::map<std::string, std::string>;

constexpr char hexDigits[] = "0123456789abcdef";

std::string toHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += hexDigits[b >> 4];
        hex += hexDigits[b & 0xF];
    }
    return hex;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

Entries parse(std::string_view text) {
    Entries entries;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        if (auto secret = fromHex(line.substr(equals + 1))) {
            entries.emplace(std::string(line.substr(0, equals)), std::move(*secret));
        }
    }
    return entries;
}

// Reads the store; a store that is readable by others is first made private again.
bool load(const std::string& path, Entries& entries) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return errno == ENOENT;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        ::fchmod(fd, 0600);
    }
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (got < 0) {
        return false;
    }
    entries = parse(text);
    return true;
}

bool save(const std::string& folder, const std::string& path, const Entries& entries) {
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) {
        if (!std::filesystem::create_directories(folder, ignored)) {
            return false;
        }
        ::chmod(folder.c_str(), 0700);
    }
    std::string text;
    for (const auto& [name, secret] : entries) {
        text += name + "=" + toHex(secret) + "\n";
    }
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    std::string_view rest = text;
    while (ok && !rest.empty()) {
        const ssize_t put = ::write(fd, rest.data(), rest.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        ok = put > 0;
        if (ok) {
            rest.remove_prefix(static_cast<std::size_t>(put));
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

// Updates are read-modify-replace; one at a time inside the process so none is lost.
std::mutex& updateMutex() {
    static std::mutex mutex;
    return mutex;
}

bool validName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string_view("=\n\r\0", 4)) == std::string::npos;
}

} // namespace

CredentialStore::CredentialStore(std::string folder) : m_folder(std::move(folder)) {}

std::optional<std::string> CredentialStore::read(const std::string& name) const {
    Entries entries;
    if (!load(filePath(), entries)) {
        return std::nullopt;
    }
    const auto it = entries.find(name);
    if (it == entries.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool CredentialStore::write(const std::string& name, const std::string& secret) {
    const std::lock_guard lock(updateMutex());
    Entries entries;
    if (!validName(name) || !load(filePath(), entries)) {
        return false;
    }
    entries[name] = secret;
    return save(m_folder, filePath(), entries);
}

bool CredentialStore::remove(const std::string& name) {
    const std::lock_guard lock(updateMutex());
    Entries entries;
    if (!load(filePath(), entries)) {
        return false;
    }
    if (entries.erase(name) == 0) {
        return true;
    }
    return save(m_folder, filePath(), entries);
}

} // namespace platform
