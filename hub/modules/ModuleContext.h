#pragma once
// What a hub module is handed when it is made: the profile values it reads, the language, the
// root to send its events to and the text lookup. Whoever makes modules builds it once.

#include <functional>
#include <string>

class GlobalControl;

struct ModuleContext {
    using TextLookup = std::function<std::string(const std::string& id)>;

    // The profile's InstallUS values: the skin file of the frame and its modules, and the
    // module the frame starts with.
    std::string skinFile;
    std::string starterModule {"Album"};
    // "English", "HEBREW", ... as the profile names it.
    std::string language;
    // The receiver of the events a module sends; without one they go nowhere.
    GlobalControl* root {nullptr};
    // The localized text of an id, "" when absent (and without a lookup).
    TextLookup getText;

    bool isHebrew() const;
    std::string text(const std::string& id) const;

    // The values of the root's profile and language, its text table, and the root itself.
    static ModuleContext fromRoot(GlobalControl& root);
};
