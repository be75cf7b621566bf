#pragma once
// The per-user profile in place of the registry sections `InstallUS`, `Agent`, `Settings` and
// `Install`: the INI file "profile.ini", with every `Password` and `ServicePassword` value kept in
// the CredentialStore.

#include "platform/CredentialStore.h"
#include "platform/PrivateProfile.h"

#include <string>

namespace platform {

class Profile {
public:
    static constexpr const char* installUS = "InstallUS";
    static constexpr const char* agent = "Agent";
    static constexpr const char* settings = "Settings";
    static constexpr const char* install = "Install";
    static constexpr const char* passwordKey = "Password";
    // The password of the arena's service account, which reports characters lost in games.
    static constexpr const char* servicePasswordKey = "ServicePassword";
    static constexpr const char* fileName = "profile.ini";

    // $DEDU_CONFIG_HOME, else $XDG_CONFIG_HOME/dedu, else ~/.config/dedu.
    static std::string defaultFolder();

    Profile();
    explicit Profile(std::string folder);

    const std::string& folder() const { return m_folder; }
    std::string filePath() const { return m_folder + "/" + fileName; }

    // Section and value names ignore case. A password value comes from the CredentialStore; one
    // still found as plain text in the file is moved into the store and removed from the file.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") const;
    // The leading decimal number of the value (0 when it has none); the default when the value
    // is missing or empty.
    int readInt(const std::string& section, const std::string& key, int defaultValue) const;

    // False when the value could not be stored. The folder is created (0700) when missing.
    [[nodiscard]] bool writeString(const std::string& section, const std::string& key,
                                   const std::string& value);
    [[nodiscard]] bool writeInt(const std::string& section, const std::string& key, int value);

private:
    static bool isSecret(const std::string& key);
    static std::string secretName(const std::string& section, const std::string& key);
    std::string readSecret(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    bool ensureFolder() const;

    std::string m_folder;
    // Reading a password may move it out of the file, so reads may write.
    mutable PrivateProfile m_file;
    mutable CredentialStore m_credentials;
};

} // namespace platform
