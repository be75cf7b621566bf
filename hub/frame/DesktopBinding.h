#pragma once
// The hooks that would put the shown character on the desktop. Nothing in the program supplies
// them: available stays false and the desktop mode never comes on.

// The window first: wxWeakRef needs the toolkit's type traits it brings.
#include <wx/window.h>

#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>

class Wub;

struct DesktopBinding {
    // Called with the installation folder when the character goes to the desktop; the
    // "WubDesktop.ini" file written just before names it.
    std::function<void(const std::string& installPath)> start;
    // Called when it comes back.
    std::function<void()> stop;
    bool available {false};
    wxWeakRef<wxWindow> characterWindow;
    // The character sent to the desktop; the link lapses when the character goes.
    Wub* remembered {nullptr};
    std::weak_ptr<const void> rememberedAlive;

    Wub* rememberedCharacter() const { return rememberedAlive.expired() ? nullptr : remembered; }
};
