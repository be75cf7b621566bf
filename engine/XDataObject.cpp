/*
 * Names template values and compares object trees. The comparison recurses through owned children
 * and ends at references, which keeps it from following a resolved pointer out of the tree.
 */
#include "engine/XDataObject.h"

const char* xTemplateName(XTemplate type) {
    switch (type) {
    case XTemplate::Frame:
        return "Frame";
    case XTemplate::FrameTransformMatrix:
        return "FrameTransformMatrix";
    case XTemplate::Mesh:
        return "Mesh";
    case XTemplate::MeshMaterialList:
        return "MeshMaterialList";
    case XTemplate::Material:
        return "Material";
    case XTemplate::TextureFilename:
        return "TextureFilename";
    case XTemplate::MeshNormals:
        return "MeshNormals";
    case XTemplate::MeshTextureCoords:
        return "MeshTextureCoords";
    case XTemplate::AnimationSet:
        return "AnimationSet";
    case XTemplate::Animation:
        return "Animation";
    case XTemplate::AnimationKey:
        return "AnimationKey";
    }
    // Reached for a value outside the enumerators; with no default label above, a compiler can
    // warn when a new enumerator lacks its case.
    return "";
}

bool XDataObject::operator==(const XDataObject& other) const {
    if (m_type != other.m_type || m_name != other.m_name || m_integers != other.m_integers ||
        m_floats != other.m_floats || m_string != other.m_string ||
        m_children.size() != other.m_children.size()) {
        return false;
    }
    // The sizes were compared above, so one index is valid in both vectors.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const Child& a = m_children[i];
        const Child& b = other.m_children[i];
        // Must come before the next test, which picks its arm from a alone and would dereference
        // b's null object if the kinds differed.
        if (a.isReference() != b.isReference()) {
            return false;
        }
        if (a.isReference() ? a.reference != b.reference : !(*a.object == *b.object)) {
            return false;
        }
    }
    return true;
}
