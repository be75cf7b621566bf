/*
 * Finds the settings folder from the environment and routes each value by its key: passwords go to
 * the credential store, the rest to the INI file. The string functions make that choice and the
 * integer ones go through them, so it holds for both. A password found in the file wins over the
 * stored one, which is why reading and writing both clear it from there. Writes make sure the
 * folder exists first; reads do not.
 */
#include "platform/Profile.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An unset variable and an empty one look the same to the callers, which test only for empty.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFolder() {
    std::string home = environment("HOME");
    // Without HOME the folder comes from the user database; if that has no entry either, the
    // result is empty.
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid())) {
            home = user->pw_dir;
        }
    }
    return home;
}

// Changes only ASCII letters, so the result does not depend on the locale.
std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::string Profile::defaultFolder() {
    if (std::string folder = environment("DEDU_CONFIG_HOME"); !folder.empty()) {
        return folder;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (const std::string config = environment("XDG_CONFIG_HOME"); !config.empty() && config.front() == '/') {
        return config + "/dedu";
    }
    return homeFolder() + "/.config/dedu";
}

Profile::Profile() : Profile(defaultFolder()) {}

// The file and the store are built from m_folder, so it must stay declared before them.
Profile::Profile(std::string folder)
    : m_folder(std::move(folder)), m_file(m_folder + "/" + fileName), m_credentials(m_folder) {}

bool Profile::isSecret(const std::string& key) {
    return fs::equalsIgnoringCase(key, passwordKey) || fs::equalsIgnoringCase(key, servicePasswordKey);
}

// The store is given one spelling whatever case the caller uses: "Agent" and "PASSWORD" give
// "agent/password".
std::string Profile::secretName(const std::string& section, const std::string& key) {
    return lowered(section) + "/" + lowered(key);
}

std::string Profile::readSecret(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const std::string name = secretName(section, key);
    if (const auto plain = m_file.read(section, key)) {
        // Left by an older version or another program: into the store, out of the file. When
        // the store cannot take it, it stays where it is rather than being lost.
        if (m_credentials.write(name, *plain)) {
            m_file.remove(section, key);
        }
        return *plain;
    }
    return m_credentials.read(name).value_or(defaultValue);
}

std::string Profile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    if (isSecret(key)) {
        return readSecret(section, key, defaultValue);
    }
    return m_file.read(section, key).value_or(defaultValue);
}

int Profile::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    // The empty default makes a missing value look like an empty one, and both give defaultValue.
    const std::string text = readString(section, key, "");
    if (text.empty()) {
        return defaultValue;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus, so the plus is skipped here.
    if (*begin == '+') {
        ++begin;
    }
    int value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // "12abc" gives 12; "abc", a leading space or a number too large for int gives 0, not
    // defaultValue.
    return error == std::errc() ? value : 0;
}

bool Profile::ensureFolder() const {
    std::error_code error;
    if (std::filesystem::is_directory(m_folder, error)) {
        return true;
    }
    // Only a folder created here gets mode 0700 below; one that already exists keeps its
    // permissions.
    if (!std::filesystem::create_directories(m_folder, error)) {
        return false;
    }
    ::chmod(m_folder.c_str(), 0700);
    return true;
}

bool Profile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    if (!ensureFolder()) {
        return false;
    }
    if (isSecret(key)) {
        // Store first, then clear the file: if the store fails, the plain value is still there,
        // and if an old plain value stayed behind, readSecret would prefer it to the new one.
        return m_credentials.write(secretName(section, key), value) && !m_file.remove(section, key);
    }
    return !m_file.write(section, key, value);
}

bool Profile::writeInt(const std::string& section, const std::string& key, int value) {
    return writeString(section, key, std::to_string(value));
}

} // namespace platform
