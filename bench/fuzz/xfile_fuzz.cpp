// Feeds arbitrary bytes to the .x reader: it must fail cleanly or give a consistent tree, never
// read out of bounds, overflow, leak or recurse without end. Every mesh it gives is then built
// as the loader builds it, whose index checks face the same bytes.

#include "engine/MeshBuilder.h"
#include "engine/XFileReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The reader promises that every array is as long as its counts say; walk them as a loader would.
void checkObject(const XDataObject& object) {
    const auto& integers = object.integers();
    const auto& floats = object.floats();
    switch (object.type()) {
    case XTemplate::Mesh:
    case XTemplate::MeshNormals: {
        if (integers.size() < 2 || floats.size() != static_cast<std::size_t>(integers[0]) * 3) {
            __builtin_trap();
        }
        std::size_t at = 2;
        for (std::uint32_t f = 0; f < integers[1]; ++f) {
            if (at >= integers.size() || integers.size() - at - 1 < integers[at]) {
                __builtin_trap();
            }
            at += 1 + integers[at];
        }
        if (at != integers.size()) {
            __builtin_trap();
        }
        break;
    }
    case XTemplate::AnimationKey: {
        std::size_t at = 2;
        std::size_t values = 0;
        for (std::uint32_t k = 0; k < integers.at(1); ++k) {
            values += integers.at(at + 1);
            at += 2;
        }
        if (at != integers.size() || values != floats.size()) {
            __builtin_trap();
        }
        break;
    }
    default:
        break;
    }
    if (object.type() == XTemplate::Mesh) {
        SceneMesh mesh;
        MeshBuilder builder(mesh);
        if (builder.setGeometry(object)) {
            for (const XDataObject::Child& child : object.children()) {
                const XDataObject* data = child.object.get();
                if (data && data->type() == XTemplate::MeshMaterialList) {
                    builder.setFaceMaterials(*data);
                } else if (data && data->type() == XTemplate::MeshNormals) {
                    builder.setFileNormals(*data);
                } else if (data && data->type() == XTemplate::MeshTextureCoords) {
                    builder.setTextureCoords(*data);
                }
            }
            builder.finish();
        }
    }
    for (const XDataObject::Child& child : object.children()) {
        if (child.object) {
            checkObject(*child.object);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XFileReader reader;
    if (reader.read(std::string_view(reinterpret_cast<const char*>(data), size))) {
        for (const auto& object : reader.objects()) {
            checkObject(*object);
        }
    }
    return 0;
}
