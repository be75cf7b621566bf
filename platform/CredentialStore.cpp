/*
 * Keeps named secrets in one small text file. Each operation loads the whole file into a map;
 * write and remove then change the map and save it back whole, holding a process-wide mutex from
 * load to save. Nothing is cached between calls, so a read sees what the file holds at that
 * moment.
 */
#include "platform/CredentialStore.h"

#include "platform/FileDescriptor.h"
#include "platform/Hex.h"
#include "platform/ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/stat.h>

namespace platform {

namespace {

// The file holds one line per secret: the name, "=", the secret's bytes in hexadecimal (so that
// no byte of a secret can break the line structure).
using Entries = std::map<std::string, std::string>;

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
        // Cutting at the first '=' is enough because validName refuses names containing one. A
        // line whose secret is not hexadecimal is left out, and of two lines with the same name
        // emplace keeps the first.
        if (auto secret = hex::decode(line.substr(equals + 1))) {
            entries.emplace(std::string(line.substr(0, equals)), std::move(*secret));
        }
    }
    return entries;
}

// Reads the store; a store that is readable by others is first made private again.
bool load(const std::string& path, Entries& entries) {
    const fs::FileDescriptor file(path, O_RDONLY | O_NOFOLLOW);
    if (!file.isOpen()) {
        // A missing file counts as an empty store, so the first write can start from nothing.
        // Other failures, including the refusal of a symbolic link through O_NOFOLLOW, are
        // reported, which stops write from replacing a store it could not read.
        return file.errorNumber() == ENOENT;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && (info.st_mode & 077) != 0) {
        ::fchmod(file.get(), 0600);
    }
    std::string text;
    if (file.readAll(text) != 0) {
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
        text += name + "=" + hex::encode(secret) + "\n";
    }
    return !fs::replaceFileContent(path, text, fs::ReplacingFile::Access::OwnerOnly);
}

// Updates are read-modify-replace; one at a time inside the process so none is lost.
std::mutex& updateMutex() {
    // One mutex serves all CredentialStore objects of the process, since two of them may name the
    // same folder.
    static std::mutex mutex;
    return mutex;
}

bool validName(const std::string& name) {
    // The explicit length 4 brings the zero byte into the set; without it the view would end
    // before that byte. '=' and line breaks are refused because parse splits on them.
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
    // Removing a name that is not stored succeeds without rewriting the file.
    if (entries.erase(name) == 0) {
        return true;
    }
    return save(m_folder, filePath(), entries);
}

} // namespace platform
