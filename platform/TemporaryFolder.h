#pragma once
// A new folder with a unique name, removed with everything in it when the object goes, however the
// scope that owns it ends.

#include <string>

namespace platform::fs {

class TemporaryFolder {
public:
    // Makes the folder prefix + six random characters; a relative prefix is taken from the working
    // folder. exists tells whether it was made.
    explicit TemporaryFolder(const std::string& prefix);
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    bool exists() const { return m_made; }
    // The absolute path of the folder; when it could not be made, the name that was tried.
    const std::string& path() const { return m_path; }

private:
    void remove();

    std::string m_path;
    bool m_made {false};
};

} // namespace platform::fs
