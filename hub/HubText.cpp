/*
 * Finds a text by id, asking the installed lookup first and the built-in English table second. An
 * empty answer from the lookup counts as missing; an id unknown to both gives an empty string.
 */
#include "hub/HubText.h"

#include <map>
#include <utility>

namespace {

// A function-local static exists from its first use, whatever the order of static initialization.
HubText::Lookup& lookup() {
    static HubText::Lookup installed;
    return installed;
}

} // namespace

HubText::Lookup HubText::setLookup(Lookup replacement) {
    // Hands back the previous lookup so the caller can restore it.
    return std::exchange(lookup(), std::move(replacement));
}

std::string HubText::get(const std::string& id) {
    if (lookup()) {
        std::string text = lookup()(id);
        if (!text.empty()) {
            return text;
        }
    }
    return english(id);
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
