#pragma once
// The per-user protected store of the account password: a file of its own beside the profile,
// readable by its owner only (mode 0600), never copied into the profile or a log.

#include <optional>
#include <string>

namespace platform {

class CredentialStore {
public:
    static constexpr const char* fileName = "credentials";

    // The folder holding the store (the profile's folder).
    explicit CredentialStore(std::string folder);

    std::string filePath() const { return m_folder + "/" + fileName; }

    // The secret stored under name (names compare exactly), or nothing.
    std::optional<std::string> read(const std::string& name) const;
    // Stores any bytes under name; creates the folder (0700) and the file (0600) as needed.
    // The file is replaced in one step, so a failed write leaves the old secrets intact.
    [[nodiscard]] bool write(const std::string& name, const std::string& secret);
    [[nodiscard]] bool remove(const std::string& name);

private:
    std::string m_folder;
};

} // namespace platform
