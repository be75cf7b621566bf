#pragma once
// A shared library loaded from one folder in place of LoadLibrary: a name ending ".dll" (any
// case) loads the file of the same base name ending ".so". Unloaded when the object goes.

#include <optional>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    // The file a name stands for in the folder; nothing for a name that is not a plain file
    // name (a separator, "." or "..", or empty), which would leave the folder.
    static std::optional<std::string> fileFor(const std::string& folder, const std::string& name);

    // Loads the file of fileFor; isLoaded() tells whether that worked, error() why not.
    DynamicLibrary(const std::string& folder, const std::string& name);
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary();

    bool isLoaded() const { return m_handle != nullptr; }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }
    // The exported symbol, or nullptr.
    void* symbol(const std::string& name) const;

private:
    void* m_handle {nullptr};
    std::string m_path;
    std::string m_error;
};

} // namespace platform
