#pragma once
// One data object of a .x file, as the reader leaves it: the template it instantiates, its name,
// its members flattened into integers, floats and a string, and its children in file order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The standard templates the engine reads; every other template's objects are skipped.
enum class XTemplate {
    Frame,
    FrameTransformMatrix,
    Mesh,
    MeshMaterialList,
    Material,
    TextureFilename,
    MeshNormals,
    MeshTextureCoords,
    AnimationSet,
    Animation,
    AnimationKey,
};

const char* xTemplateName(XTemplate type);

// Members per template (counts are kept in the integers, and the reader guarantees that every
// array is exactly as long as its count says; index values are not checked against anything):
//   FrameTransformMatrix  floats: 16 (row-major)
//   Mesh                  integers: nVertices, nFaces, then per face n, n vertex indices;
//                         floats: 3 per vertex
//   MeshNormals           integers: nNormals, nFaces, then per face n, n normal indices;
//                         floats: 3 per normal
//   MeshTextureCoords     integers: nCoords; floats: 2 per coordinate
//   MeshMaterialList      integers: nMaterials, nFaceIndexes, then the face indexes
//   Material              floats: face RGBA, power, specular RGB, emissive RGB (11)
//   TextureFilename       string
//   AnimationKey          integers: keyType, nKeys, then per key time, nValues;
//                         floats: every key's values, one key after the other
//   Frame, AnimationSet, Animation: no members
class XDataObject {
public:
    // A child is an object of its own or a reference ("{Name}") to one elsewhere in the file;
    // resolved is the referenced object when the reader found it (a top-level material or a
    // frame of that name), else null.
    struct Child {
        std::unique_ptr<XDataObject> object;
        std::string reference;
        const XDataObject* resolved {nullptr};

        bool isReference() const { return object == nullptr; }
        // The object itself or the one the reference resolved to; null for an unresolved one.
        const XDataObject* target() const { return object ? object.get() : resolved; }
    };

    XDataObject(XTemplate type, std::string name) : m_type(type), m_name(std::move(name)) {}

    XTemplate type() const { return m_type; }
    const std::string& name() const { return m_name; }

    const std::vector<std::uint32_t>& integers() const { return m_integers; }
    const std::vector<float>& floats() const { return m_floats; }
    const std::string& string() const { return m_string; }
    const std::vector<Child>& children() const { return m_children; }

    std::vector<std::uint32_t>& integers() { return m_integers; }
    std::vector<float>& floats() { return m_floats; }
    std::vector<Child>& children() { return m_children; }
    void setString(std::string text) { m_string = std::move(text); }

    // Equal template, name, members and children, references compared by name.
    bool operator==(const XDataObject& other) const;

private:
    XTemplate m_type;
    std::string m_name;
    std::vector<std::uint32_t> m_integers;
    std::vector<float> m_floats;
    std::string m_string;
    std::vector<Child> m_children;
};
