#include "hub/drawing/FontFaces.h"

#include "platform/FileSystem.h"

#include <array>
#include <utility>

namespace drawing {

std::string installedFace(const std::string& face) {
    static const std::array<std::pair<const char*, const char*>, 3> aliases = {{
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        // A Hebrew display face; DejaVu Sans carries the Hebrew letters.
        {"Aharoni", "DejaVu Sans"},
    }};
    for (const auto& [windowsFace, installed] : aliases) {
        if (platform::fs::equalsIgnoringCase(face, windowsFace)) {
            return installed;
        }
    }
    return face;
}

} // namespace drawing
