#include "hub/app/HubText.h"

#include "core/runtime/GlobalControl.h"

#include <map>
#include <utility>

namespace {

HubText::Lookup& lookup() {
    static HubText::Lookup installed;
    return installed;
}

} // namespace

HubText::Lookup HubText::setLookup(Lookup replacement) {
    return std::exchange(lookup(), std::move(replacement));
}

std::string HubText::get(const std::string& id) {
    std::string text;
    if (lookup()) {
        text = lookup()(id);
    } else if (const GlobalControl* root = GlobalControl::current()) {
        text = root->getText(id);
    }
    return text.empty() ? english(id) : text;
}

std::string HubText::english(const std::string& id) {
    static const std::map<std::string, std::string> texts = {
        {wubsNumber, "Dedus in your collection"},
        {regionFromPictureFailed, "Could not make the window shape from the mask picture"},
        {regionRefused, "The window did not take its shape"},
        {regionErrorCaption, "Error"},
    };
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}
