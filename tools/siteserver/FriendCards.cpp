/*
 * Builds HTML fragments that show library types as picture cards, singly or as a row of the last
 * few, and finds a type by its id. It keeps no state; each call works on the library or type
 * passed in.
 */
#include "tools/siteserver/FriendCards.h"

#include "tools/siteserver/SitePage.h"
#include "tools/siteserver/SitePath.h"

namespace siteserver {

namespace {} // namespace

std::string friendCard(const LibraryType& type, std::string_view below) {
    const std::string& name = fieldOf(type.row, "TYPENAME");
    std::string card = "<div class=\"friend\"><img src=\"/GamePics/" + percentEscape(type.dirName(), "._-/") +
                       "/GamePic.gif\" alt=\"\">" + htmlEscape(name);
    if (!below.empty()) {
        card += "<br>";
        // Added unescaped, unlike the name, so callers must escape any text inside it.
        card += below;
    }
    card += "</div>";
    return card;
}

std::string friendsRow(const TypeLibrary& library, std::size_t count) {
    const auto& types = library.types();
    // Ten types and a count of 3 start at index 7; the comparison keeps the unsigned subtraction
    // from wrapping.
    const std::size_t first = types.size() > count ? types.size() - count : 0;
    std::string row = "<div class=\"friends\">";
    for (std::size_t i = first; i < types.size(); ++i) {
        row += friendCard(types[i]);
    }
    row += "</div>";
    return row;
}

const LibraryType* typeNamed(const TypeLibrary& library, std::string_view typeId) {
    // An exact match wins over an earlier type whose id differs only in case.
    if (const LibraryType* exact = library.type(typeId)) {
        return exact;
    }
    const std::string wanted = lowerAscii(typeId);
    for (const LibraryType& type : library.types()) {
        if (lowerAscii(type.id()) == wanted) {
            return &type;
        }
    }
    return nullptr;
}

} // namespace siteserver
