// createPageWindow: the program's page windows run WebKit, in a module loaded with the first one.

#include "platform/web/PageWindow.h"

#include "platform/web/PageWindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace platform::web {

namespace {

struct LoadedModule {
    CreatePageWindowEntry create = nullptr;
    std::string error;
};

std::vector<std::filesystem::path> moduleCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        candidates.push_back(program.parent_path() / pageWindowModuleFile);
    }
    candidates.emplace_back(DEDU_WEB_MODULE_PATH);
    return candidates;
}

LoadedModule loadModule() {
    LoadedModule loaded;
    for (const auto& path : moduleCandidates()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        // Global, so that the module's lookups of WebKit's own functions see the libraries it
        // brought; never unloaded, as wx and GLib keep pointers into it.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        if (handle == nullptr) {
            const char* text = ::dlerror();
            loaded.error = text != nullptr ? text : "cannot load " + path.string();
            continue;
        }
        loaded.create = reinterpret_cast<CreatePageWindowEntry>(::dlsym(handle, createPageWindowEntryName));
        if (loaded.create != nullptr) {
            loaded.error.clear();
            return loaded;
        }
        loaded.error = path.string() + " has no " + createPageWindowEntryName;
    }
    if (loaded.error.empty()) {
        loaded.error = std::string("the page window module ") + pageWindowModuleFile + " is missing";
    }
    return loaded;
}

// The module as the first page window loaded it (page windows live on the user-interface
// thread only); null before that.
const LoadedModule* module(bool load) {
    static std::optional<LoadedModule> loaded;
    if (!loaded && load) {
        loaded = loadModule();
    }
    return loaded ? &*loaded : nullptr;
}

} // namespace

std::unique_ptr<PageWindow> createPageWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, const std::string& name) {
    const LoadedModule* loaded = module(true);
    if (loaded->create == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<PageWindow>(loaded->create(parent, id, position, size, name, &pageUrlFor));
}

std::string pageWindowsUnavailable() {
    const LoadedModule* loaded = module(false);
    return loaded != nullptr ? loaded->error : std::string();
}

} // namespace platform::web
