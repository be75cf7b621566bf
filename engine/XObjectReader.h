/*
 * Builds the object tree by recursive descent. readAll loops over the top level; readObject takes
 * a header, lets readMembers consume the members its template prescribes, then handles nested
 * items until the closing brace, calling itself for inner objects. A count that sizes a vector or
 * drives a loop is first put to the source's checkCount, so a huge number in a short file fails
 * before memory is reserved for it. Errors travel up as XParseError.
 */
#pragma once
// The objects of a .x body on either encoding: the members of each standard template and the
// nesting of objects and references, read through a token source (XTextReader, XBinaryReader)
// that is instantiated in the source's own file so that its per-value reads inline.

#include "engine/XDataObject.h"
#include "engine/XFileReader.h"
#include "engine/XSyntax.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The standard template of that name; false for any other.
bool xTemplateOf(std::string_view name, XTemplate& type);

// Source supplies the tokens. The code here relies on readObjectHeader consuming the opening
// brace, on peekItem leaving the item unread, and on skipBody and closeObject consuming the
// closing brace.
template <class Source>
class XObjectReader {
public:
    explicit XObjectReader(Source& source) : m_source(source) {}

    // Every top-level object up to the end of the body, skipping template declarations and
    // objects of other templates. Errors get the source's position appended.
    void readAll(std::vector<std::unique_ptr<XDataObject>>& objects);

private:
    // 4 for the face colour, 1 for the power, 3 for specular and 3 for emissive.
    static constexpr std::size_t materialFloats = 11;
    static constexpr std::size_t matrixFloats = 16;
    static constexpr std::size_t vectorFloats = 3;
    static constexpr std::size_t coordFloats = 2;

    std::unique_ptr<XDataObject> readObject(int depth);
    void readMembers(XDataObject& object);
    void readFloats(std::vector<float>& out, std::uint64_t count);
    std::uint32_t readCount(std::vector<std::uint32_t>& out);
    void readFaces(std::vector<std::uint32_t>& out);

    // Borrowed: the source must outlive this reader, and its position advances with each read.
    Source& m_source;
};

template <class Source>
void XObjectReader<Source>::readAll(std::vector<std::unique_ptr<XDataObject>>& objects) {
    try {
        while (!m_source.atEnd()) {
            if (m_source.atTemplateDeclaration()) {
                m_source.skipTemplateDeclaration();
                continue;
            }
            std::unique_ptr<XDataObject> object = readObject(0);
            if (object) {
                objects.push_back(std::move(object));
            }
        }
    } catch (XParseError& error) {
        // Caught by reference and rethrown with a bare throw, so the same exception object goes on
        // with the position added. This is the one place that adds it, however deep the error
        // arose.
        error.text += m_source.where();
        throw;
    }
}

// Reads one object whose header is next; null when its template is not one of ours (the object
// is then skipped whole).
template <class Source>
std::unique_ptr<XDataObject> XObjectReader<Source>::readObject(int depth) {
    // Top-level objects have depth 0, so depth 64 is still read and 65 is refused, before
    // recursion can exhaust the stack.
    if (depth > XFileReader::maxNesting) {
        throw XParseError {XFileResult::TooDeep, "objects nested too deeply"};
    }
    std::string templateName;
    std::string name;
    m_source.readObjectHeader(templateName, name);
    XTemplate type {};
    if (!xTemplateOf(templateName, type)) {
        // The header's brace is already consumed, so this skips to its match; objects of known
        // templates nested inside are dropped as well.
        m_source.skipBody();
        return nullptr;
    }
    auto object = std::make_unique<XDataObject>(type, std::move(name));
    // Members come before any nested item, so they must be read before the loop looks for
    // children.
    readMembers(*object);
    for (;;) {
        switch (m_source.peekItem()) {
        case XItem::Close:
            m_source.closeObject();
            return object;
        case XItem::Reference: {
            XDataObject::Child child;
            child.reference = m_source.readReference();
            object->children().push_back(std::move(child));
            break;
        }
        case XItem::Object: {
            std::unique_ptr<XDataObject> inner = readObject(depth + 1);
            // An inner object of another template came back null and was skipped whole; it leaves
            // no child behind.
            if (inner) {
                XDataObject::Child child;
                child.object = std::move(inner);
                object->children().push_back(std::move(child));
            }
            break;
        }
        // The members are complete by now, so a further value is an error, such as a 17th float in
        // a FrameTransformMatrix.
        case XItem::Data:
            xSyntaxError(std::string("more data than ") + xTemplateName(type) + " holds");
        case XItem::End:
            xSyntaxError("unexpected end of file");
        }
    }
}

// Fills the vectors in the order listed in XDataObject.h, which is the order in the file. A mesh
// of one triangle ends with integers 3, 1, 3, 0, 1, 2 and nine floats.
template <class Source>
void XObjectReader<Source>::readMembers(XDataObject& object) {
    std::vector<std::uint32_t>& integers = object.integers();
    std::vector<float>& floats = object.floats();
    switch (object.type()) {
    case XTemplate::FrameTransformMatrix:
        readFloats(floats, matrixFloats);
        break;
    case XTemplate::Mesh:
    case XTemplate::MeshNormals: {
        const std::uint32_t count = m_source.readUInt();
        // Widened before multiplying: 1431655766 * 3 would wrap to 2 in 32 bits and slip past the
        // count check.
        readFloats(floats, static_cast<std::uint64_t>(count) * vectorFloats);
        integers.push_back(count);
        readFaces(integers);
        break;
    }
    case XTemplate::MeshTextureCoords: {
        const std::uint32_t count = readCount(integers);
        readFloats(floats, static_cast<std::uint64_t>(count) * coordFloats);
        break;
    }
    case XTemplate::MeshMaterialList: {
        // nMaterials is stored as read and does not steer the loop; the second count does.
        readCount(integers);
        const std::uint32_t count = readCount(integers);
        m_source.checkCount(count);
        integers.reserve(integers.size() + count);
        for (std::uint32_t i = 0; i < count; ++i) {
            integers.push_back(m_source.readUInt());
        }
        break;
    }
    case XTemplate::Material:
        readFloats(floats, materialFloats);
        break;
    case XTemplate::TextureFilename:
        object.setString(m_source.readString());
        break;
    case XTemplate::AnimationKey: {
        // This is keyType, not a count; readCount serves because it reads one integer and stores
        // it.
        readCount(integers);
        const std::uint32_t keys = readCount(integers);
        m_source.checkCount(keys);
        // Two keys at times 0 and 10 with three values each append 0, 3, 10, 3 to the integers and
        // six floats, so a consumer has to step through the floats by each key's nValues.
        for (std::uint32_t k = 0; k < keys; ++k) {
            integers.push_back(m_source.readUInt());
            const std::uint32_t values = readCount(integers);
            readFloats(floats, values);
        }
        break;
    }
    case XTemplate::Frame:
    case XTemplate::AnimationSet:
    case XTemplate::Animation:
        break;
    }
}

template <class Source>
void XObjectReader<Source>::readFloats(std::vector<float>& out, std::uint64_t count) {
    // Must precede the reserve, which would otherwise try to allocate whatever the file claims.
    m_source.checkCount(count);
    out.reserve(out.size() + count);
    for (std::uint64_t i = 0; i < count; ++i) {
        out.push_back(m_source.readFloat());
    }
}

// Returns the value as well as storing it, so the caller can loop on it without indexing back into
// out.
template <class Source>
std::uint32_t XObjectReader<Source>::readCount(std::vector<std::uint32_t>& out) {
    const std::uint32_t count = m_source.readUInt();
    out.push_back(count);
    return count;
}

// nFaces, then per face its size and its indices.
template <class Source>
void XObjectReader<Source>::readFaces(std::vector<std::uint32_t>& out) {
    const std::uint32_t faces = readCount(out);
    m_source.checkCount(faces);
    // Room for triangles, a size and three indices per face: 2 faces reserve 8. Larger faces make
    // the vector grow as usual.
    out.reserve(out.size() + static_cast<std::size_t>(faces) * 4);
    for (std::uint32_t f = 0; f < faces; ++f) {
        const std::uint32_t size = readCount(out);
        m_source.checkCount(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            out.push_back(m_source.readUInt());
        }
    }
}
