#pragma once
// Localized texts of the hub by id, from the root controller's text table (or a lookup installed
// in its place); an id the table leaves empty gets its English text below.

#include <functional>
#include <string>

class HubText {
public:
    using Lookup = std::function<std::string(const std::string& id)>;

    // Label after the collection count on the main frame.
    static constexpr const char* wubsNumber = "WUBSNUMBER";
    // The main frame's shape failures and the caption of their box.
    static constexpr const char* regionFromPictureFailed = "REGIONFROMPICTUREFAILED";
    static constexpr const char* regionRefused = "REGIONREFUSED";
    static constexpr const char* regionErrorCaption = "REGIONERRORCAPTION";

    // Replaces the lookup and returns the previous one; an empty lookup leaves only the
    // English texts.
    static Lookup setLookup(Lookup lookup);
    static std::string get(const std::string& id);
    // The English text of an id, or empty.
    static std::string english(const std::string& id);
};
