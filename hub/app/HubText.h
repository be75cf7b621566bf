#pragma once
// Localized texts of the hub by id, from a text lookup (the root controller's text table, handed
// over in the module context); an id the lookup leaves empty gets its English text below.

#include <functional>
#include <string>

class HubText {
public:
    using Lookup = std::function<std::string(const std::string& id)>;

    // Label after the collection count on the main frame.
    static constexpr const char* wubsNumber = "WUBSNUMBER";

    // The lookup's text, or the English one where the lookup has none (or there is no lookup).
    static std::string get(const std::string& id, const Lookup& lookup);
    // The English text of an id, or empty.
    static std::string english(const std::string& id);
};
