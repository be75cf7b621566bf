#pragma once
// The character types as the site's pages show them to a child: a picture with the type's name,
// and a few types to brighten a page.

#include "tools/siteserver/TypeLibrary.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace siteserver {

// The type's game picture and name, then the HTML given (a button, say), in one cell of a
// "friends" row.
std::string friendCard(const LibraryType& type, std::string_view below = {});

// A row of cards for up to count types taken from the end of the library (where the site's own,
// newest types are).
std::string friendsRow(const TypeLibrary& library, std::size_t count);

// The type named by typeId, compared ignoring case (the factory upper-cases what it sends).
const LibraryType* typeNamed(const TypeLibrary& library, std::string_view typeId);

} // namespace siteserver
