/*
 * A text is resolved in two steps, the caller's lookup and then a fixed English table; an id
 * missing from both comes back empty.
 */
#include "hub/app/HubText.h"

#include <map>

std::string HubText::get(const std::string& id, const Lookup& lookup) {
    const std::string text = lookup ? lookup(id) : std::string();
    return text.empty() ? english(id) : text;
}

std::string HubText::english(const std::string& id) {
    static const std::map<std::string, std::string> texts = {
        {wubsNumber, "Dedus in your collection"},
    };
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}
