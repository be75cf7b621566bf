#pragma once
// What the script injected into a page window's documents offers: the elements whose clicks it
// reports and whether the page gets the object "mainApp".

#include <string>
#include <vector>

namespace platform::web {

struct PageScriptOptions {
    std::vector<std::string> elements;
    bool exposeMainApp = false;
};

// The longest message a page may post; longer ones are dropped unread.
constexpr std::size_t maxPageMessageBytes = 1024 * 1024;

} // namespace platform::web
