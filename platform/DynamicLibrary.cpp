/*
 * Loads a shared library from a given folder and looks up its symbols. The constructor has fileFor
 * check and translate the name, then opens the result, leaving either a handle or an error text
 * behind. The handle is held until destruction, so pointers from symbol must not be used after the
 * object is gone.
 */
#include "platform/DynamicLibrary.h"

#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <dlfcn.h>

namespace platform {

namespace {

constexpr char windowsSuffix[] = ".dll";
constexpr char sharedObjectSuffix[] = ".so";

} // namespace

std::optional<std::string> DynamicLibrary::fileFor(const std::string& folder, const std::string& name) {
    // Both separators are refused because resolvePath would turn '\' into '/'. A colon in second
    // place is a drive prefix, as in "C:name".
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        (name.size() >= 2 && name[1] == ':')) {
        return std::nullopt;
    }
    std::string fileName = name;
    const std::size_t suffixLength = sizeof(windowsSuffix) - 1;
    // "Reader.DLL" has 10 characters, so the first 6 are kept and the result is "Reader.so". A
    // name that is just ".dll" has no base name and stays as it is.
    if (fileName.size() > suffixLength &&
        fs::equalsIgnoringCase(fileName.substr(fileName.size() - suffixLength), windowsSuffix)) {
        fileName = fileName.substr(0, fileName.size() - suffixLength) + sharedObjectSuffix;
    }
    // A path with a separator, so that dlopen never searches the library path.
    return fs::resolvePath(fs::joinPath(folder.empty() ? std::string(".") : folder, fileName, '/'));
}

DynamicLibrary::DynamicLibrary(const std::string& folder, const std::string& name) {
    const std::optional<std::string> file = fileFor(folder, name);
    if (!file) {
        m_error = "\"" + name + "\" is not a file name of the folder " + folder;
        return;
    }
    m_path = *file;
    // RTLD_NOW makes an unresolved function fail here, where the error can be kept, and not at its
    // first call. RTLD_LOCAL keeps the library's symbols from being used to resolve libraries
    // loaded later.
    m_handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* text = ::dlerror();
        m_error = text != nullptr ? text : "dlopen failed for " + m_path;
    }
}

DynamicLibrary::~DynamicLibrary() {
    if (m_handle != nullptr) {
        ::dlclose(m_handle);
    }
}

void* DynamicLibrary::symbol(const std::string& name) const {
    return m_handle != nullptr ? ::dlsym(m_handle, name.c_str()) : nullptr;
}

} // namespace platform
