/*
 * Builds a module's context from the root's profile, language and texts, and answers language and
 * text queries from it.
 */
#include "hub/modules/ModuleContext.h"

#include "core/runtime/GlobalControl.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"

bool ModuleContext::isHebrew() const {
    return platform::fs::equalsIgnoringCase(language, "HEBREW");
}

std::string ModuleContext::text(const std::string& id) const {
    return getText ? getText(id) : std::string();
}

ModuleContext ModuleContext::fromRoot(GlobalControl& root) {
    const char* section = platform::Profile::installUS;
    ModuleContext context;
    context.skinFile = root.getProfileString(section, "SkinFullFileName", "");
    context.starterModule = root.getProfileString(section, "starterModule", "Album");
    context.language = root.language();
    context.root = &root;
    // The lookup holds a reference to root, as context.root holds its address, so root must
    // outlive the context and its copies.
    context.getText = [&root](const std::string& id) { return root.getText(id); };
    return context;
}
