#pragma once
// The entry point of the page window module: WebKit and the libraries it brings (media, speech)
// cost tens of megabytes and part of the start-up, so they are loaded with the first page window
// instead of with the program.

#include "platform/web/PageWindow.h"

namespace platform::web {

// Makes a page window on WebKit; the caller owns it. urlFor is pageUrlFor of the program.
using CreatePageWindowEntry = PageWindow* (*)(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                              const wxSize& size, const std::string& name, PageUrlFor urlFor);

inline constexpr const char* createPageWindowEntryName = "deduCreatePageWindow";
// Looked for beside the program first, then where the build put it.
inline constexpr const char* pageWindowModuleFile = "dedu-webkit.so";

} // namespace platform::web
