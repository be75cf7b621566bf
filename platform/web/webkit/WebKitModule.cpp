// The page window module's one exported function.

#include "platform/web/PageWindowModule.h"
#include "platform/web/webkit/WebPageWindow.h"

#include <type_traits>

// C linkage keeps the symbol's name unmangled, so that dlsym finds it under
// createPageWindowEntryName.
extern "C" __attribute__((visibility("default"))) platform::web::PageWindow*
deduCreatePageWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     const std::string& name, platform::web::PageUrlFor urlFor) {
    return new platform::web::WebPageWindow(parent, id, position, size, name, urlFor);
}

// The loader casts the looked-up symbol unchecked; this stops the build if the two signatures
// drift apart.
static_assert(std::is_same_v<decltype(&deduCreatePageWindow), platform::web::CreatePageWindowEntry>);
