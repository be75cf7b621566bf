/*
 * Checks the 16-byte header, inflates the body when the format asks for it, and passes it to the
 * text or binary reader, which fills m_objects. References are resolved in a separate pass once
 * the whole tree stands, so one may name an object defined later in the file. Failures go through
 * fail, which drops whatever was read so far.
 */
#include "engine/XFileReader.h"

#include "engine/MsZipDecoder.h"
#include "engine/XBinaryReader.h"
#include "engine/XSyntax.h"
#include "engine/XTextReader.h"

#include <cstdio>
#include <unordered_map>

namespace {

// Fixed fields of the header: "xof 0302txt 0032" has the magic at 0, the version at 4, the format
// at 8 and the float size at 12, four characters each.
constexpr std::string_view magic = "xof ";
constexpr std::size_t versionAt = 4;
constexpr std::size_t formatAt = 8;
constexpr std::size_t floatSizeAt = 12;
constexpr std::size_t fieldSize = 4;

// Enters an object before its children, so walking the roots in order visits frames in file order;
// emplace keeps the entry already there when a name repeats.
void collectTargets(const XDataObject& object, std::unordered_map<std::string, const XDataObject*>& targets) {
    if (object.type() == XTemplate::Frame && !object.name().empty()) {
        targets.emplace(object.name(), &object);
    }
    for (const XDataObject::Child& child : object.children()) {
        if (child.object) {
            collectTargets(*child.object, targets);
        }
    }
}

void resolveIn(XDataObject& object, const std::unordered_map<std::string, const XDataObject*>& targets) {
    for (XDataObject::Child& child : object.children()) {
        if (child.object) {
            resolveIn(*child.object, targets);
        } else {
            // Names in the map are not empty, so a reference without a name stays unresolved.
            const auto it = targets.find(child.reference);
            child.resolved = it == targets.end() ? nullptr : it->second;
        }
    }
}

} // namespace

// Returns false so that a caller can report and leave in one statement. Clearing the objects
// matters after a parse error, when earlier top-level objects are already in the list.
bool XFileReader::fail(XFileResult result, const std::string& text) {
    m_objects.clear();
    m_result = result;
    m_error = text;
    return false;
}

bool XFileReader::readFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return fail(XFileResult::FileNotFound, "cannot open " + path);
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before appending, so the buffer does not grow past the limit; a file of exactly
        // maxFileSize bytes still passes.
        if (bytes.size() + got > maxFileSize) {
            std::fclose(file);
            return fail(XFileResult::BadSyntax, "file too large: " + path);
        }
        bytes.append(buffer, got);
    }
    std::fclose(file);
    return read(bytes);
}

bool XFileReader::read(std::string_view bytes) {
    m_objects.clear();
    m_result = XFileResult::Ok;
    m_error.clear();
    // The length test comes first because the field reads below rely on all 16 bytes being there.
    if (bytes.size() < headerSize || bytes.substr(0, magic.size()) != magic) {
        return fail(XFileResult::BadFileType, "not a .x file");
    }
    const std::string_view version = bytes.substr(versionAt, fieldSize);
    if (version != "0302" && version != "0303") {
        return fail(XFileResult::BadFileVersion, "unknown .x version " + std::string(version));
    }
    const std::string_view floatSize = bytes.substr(floatSizeAt, fieldSize);
    if (floatSize != "0032" && floatSize != "0064") {
        return fail(XFileResult::BadFloatSize, "unknown float size " + std::string(floatSize));
    }
    // Matters to the binary encoding alone, yet a text file with an unknown float size has been
    // refused above too.
    const bool doubles = floatSize == "0064";
    const std::string_view format = bytes.substr(formatAt, fieldSize);
    const bool text = format == "txt " || format == "tzip";
    const bool compressed = format == "tzip" || format == "bzip";
    if (!text && format != "bin " && format != "bzip") {
        return fail(XFileResult::BadFileType, "unknown .x format " + std::string(format));
    }

    // Declared outside the branch because body becomes a view of it and is read until the parse
    // ends.
    std::string inflated;
    std::string_view body = bytes.substr(headerSize);
    if (compressed) {
        MsZipDecoder decoder;
        if (!decoder.decode(body, inflated)) {
            return fail(XFileResult::BadCompression, decoder.error());
        }
        body = inflated;
    }

    try {
        if (text) {
            XTextReader::readObjects(body, m_objects);
        } else {
            XBinaryReader::readObjects(body, doubles, m_objects);
        }
    } catch (const XParseError& error) {
        return fail(error.result, error.text);
    }
    resolveReferences();
    return true;
}

// Materials count at the top level only, frames at any depth, and both share one map: if a
// material and a frame have the same name, the earlier one is the target. The stored pointers
// outlive the map, since they lead to heap objects owned by the tree.
void XFileReader::resolveReferences() {
    // First definition wins, as a search from the start of the file would find it.
    std::unordered_map<std::string, const XDataObject*> targets;
    for (const auto& object : m_objects) {
        if (object->type() == XTemplate::Material && !object->name().empty()) {
            targets.emplace(object->name(), object.get());
        }
        collectTargets(*object, targets);
    }
    for (const auto& object : m_objects) {
        resolveIn(*object, targets);
    }
}
