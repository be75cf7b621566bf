/*
 * Maps a template name from a file to its enumerator by exact, case-sensitive match; the names
 * must agree with those xTemplateName gives back.
 */
#include "engine/XObjectReader.h"

#include <unordered_map>

bool xTemplateOf(std::string_view name, XTemplate& type) {
    // Built on the first call; the keys view string literals, which last as long as the program.
    static const std::unordered_map<std::string_view, XTemplate> known = {
        {"Frame", XTemplate::Frame},
        {"FrameTransformMatrix", XTemplate::FrameTransformMatrix},
        {"Mesh", XTemplate::Mesh},
        {"MeshMaterialList", XTemplate::MeshMaterialList},
        {"Material", XTemplate::Material},
        {"TextureFilename", XTemplate::TextureFilename},
        {"MeshNormals", XTemplate::MeshNormals},
        {"MeshTextureCoords", XTemplate::MeshTextureCoords},
        {"AnimationSet", XTemplate::AnimationSet},
        {"Animation", XTemplate::Animation},
        {"AnimationKey", XTemplate::AnimationKey},
    };
    const auto it = known.find(name);
    // type is left untouched for an unknown name.
    if (it == known.end()) {
        return false;
    }
    type = it->second;
    return true;
}
