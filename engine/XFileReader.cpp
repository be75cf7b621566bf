#include "engine/XFileReader.h"

#include "engine/MsZipDecoder.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

constexpr std::string_view magic = "xof ";
constexpr std::size_t versionAt = 4;
constexpr std::size_t formatAt = 8;
constexpr std::size_t floatSizeAt = 12;
constexpr std::size_t fieldSize = 4;
constexpr std::size_t materialFloats = 11;
constexpr std::size_t matrixFloats = 16;
constexpr std::size_t vectorFloats = 3;
constexpr std::size_t coordFloats = 2;
constexpr std::size_t binaryValueBytes = 4;
constexpr std::size_t guidBytes = 16;

struct ParseError {
    XFileResult result;
    std::string text;
};

[[noreturn]] void syntaxError(const std::string& text) {
    throw ParseError {XFileResult::BadSyntax, text};
}

// What comes next inside an object's braces.
enum class Item { Data, Object, Reference, Close, End };

bool templateOf(std::string_view name, XTemplate& type) {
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
    if (it == known.end()) {
        return false;
    }
    type = it->second;
    return true;
}

// ---- Text encoding -------------------------------------------------------------------------

class TextSource {
public:
    explicit TextSource(std::string_view text)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

    std::string where() const {
        std::size_t line = 1;
        for (const char* c = m_begin; c < m_p; ++c) {
            line += *c == '\n' ? 1 : 0;
        }
        return " at line " + std::to_string(line);
    }

    bool atEnd() {
        skipSpace();
        return m_p == m_end;
    }

    bool atTemplateDeclaration() {
        skipSpace();
        const std::string_view word = peekWord();
        return word == "template";
    }

    void skipTemplateDeclaration() {
        readWord();
        skipSpace();
        readWord();
        skipSpace();
        expect('{');
        skipBody();
    }

    Item peekItem() {
        skipSeparators();
        if (m_p == m_end) {
            return Item::End;
        }
        const char c = *m_p;
        if (c == '}') {
            return Item::Close;
        }
        if (c == '{') {
            return Item::Reference;
        }
        if (c == '"' || c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            return Item::Data;
        }
        return Item::Object;
    }

    void readObjectHeader(std::string& templateName, std::string& name) {
        skipSpace();
        templateName = std::string(readWord());
        if (templateName.empty()) {
            syntaxError("object expected");
        }
        skipSpace();
        if (m_p != m_end && *m_p != '{' && *m_p != '<') {
            name = std::string(readWord());
            skipSpace();
        }
        skipGuid();
        expect('{');
    }

    std::string readReference() {
        expect('{');
        skipSpace();
        std::string name;
        if (m_p != m_end && *m_p != '<' && *m_p != '}') {
            name = std::string(readWord());
            skipSpace();
        }
        skipGuid();
        expect('}');
        return name;
    }

    void closeObject() {
        skipSeparators();
        expect('}');
    }

    // Values still possible in the rest of the text: each takes a character and all but the last
    // a separator after it.
    void checkCount(std::uint64_t values) const {
        if (values > (static_cast<std::uint64_t>(m_end - m_p) + 1) / 2) {
            syntaxError("count larger than the data");
        }
    }

    std::uint32_t readUInt() {
        skipSeparators();
        if (m_p != m_end && *m_p == '+') {
            ++m_p;
        }
        std::uint64_t value = 0;
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(*m_p - '0');
            if (value > UINT32_MAX) {
                syntaxError("integer out of range");
            }
            ++m_p;
        }
        if (m_p == start || !tokenEndsAt(m_p)) {
            syntaxError("integer expected");
        }
        return static_cast<std::uint32_t>(value);
    }

    float readFloat() {
        skipSeparators();
        if (m_p != m_end && *m_p == '+') {
            ++m_p;
        }
        float value = 0.0f;
        const auto [next, ec] = std::from_chars(m_p, m_end, value);
        if (ec != std::errc() || !std::isfinite(value) || !tokenEndsAt(next)) {
            syntaxError("number expected");
        }
        m_p = next;
        return value;
    }

    std::string readString() {
        skipSeparators();
        expect('"');
        const char* start = m_p;
        const void* close = std::memchr(m_p, '"', static_cast<std::size_t>(m_end - m_p));
        if (close == nullptr) {
            syntaxError("unterminated string");
        }
        m_p = static_cast<const char*>(close) + 1;
        return std::string(start, static_cast<const char*>(close));
    }

    // Called after an opening brace: everything up to and including its closing brace.
    void skipBody() {
        int depth = 1;
        while (depth > 0) {
            skipSpace();
            if (m_p == m_end) {
                syntaxError("unexpected end of file");
            }
            const char c = *m_p;
            if (c == '"') {
                readString();
                continue;
            }
            depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
            ++m_p;
        }
    }

private:
    static bool isWordChar(char c) {
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\f':
        case '\v':
        case '{':
        case '}':
        case '<':
        case '>':
        case ';':
        case ',':
        case '"':
        case '#':
        case '\0':
            return false;
        default:
            return true;
        }
    }

    bool tokenEndsAt(const char* at) const {
        return at == m_end || !isWordChar(*at) || (*at == '/' && at + 1 != m_end && at[1] == '/');
    }

    // Whitespace and comments ('//' or '#' to the end of the line; never inside strings, which
    // are read whole).
    void skipSpace() {
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0') {
                ++m_p;
            } else if (c == '#' || (c == '/' && m_p + 1 != m_end && m_p[1] == '/')) {
                const void* eol = std::memchr(m_p, '\n', static_cast<std::size_t>(m_end - m_p));
                m_p = eol ? static_cast<const char*>(eol) : m_end;
            } else {
                return;
            }
        }
    }

    void skipSeparators() {
        for (;;) {
            skipSpace();
            if (m_p != m_end && (*m_p == ';' || *m_p == ',')) {
                ++m_p;
            } else {
                return;
            }
        }
    }

    std::string_view peekWord() const {
        const char* e = m_p;
        while (e != m_end && isWordChar(*e) && !(*e == '/' && e + 1 != m_end && e[1] == '/')) {
            ++e;
        }
        return std::string_view(m_p, static_cast<std::size_t>(e - m_p));
    }

    std::string_view readWord() {
        const std::string_view word = peekWord();
        m_p += word.size();
        return word;
    }

    void skipGuid() {
        if (m_p != m_end && *m_p == '<') {
            const void* close = std::memchr(m_p, '>', static_cast<std::size_t>(m_end - m_p));
            if (close == nullptr) {
                syntaxError("unterminated GUID");
            }
            m_p = static_cast<const char*>(close) + 1;
            skipSpace();
        }
    }

    void expect(char c) {
        skipSpace();
        if (m_p == m_end || *m_p != c) {
            syntaxError(std::string("'") + c + "' expected");
        }
        ++m_p;
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
};

// ---- Binary encoding -----------------------------------------------------------------------

enum Token : std::uint16_t {
    tokenName = 1,
    tokenString = 2,
    tokenInteger = 3,
    tokenGuid = 5,
    tokenIntegerList = 6,
    tokenFloatList = 7,
    tokenOpenBrace = 10,
    tokenCloseBrace = 11,
    tokenComma = 19,
    tokenSemicolon = 20,
    tokenTemplate = 31,
    // Bare tokens of template declarations: brackets, dot and the type keywords.
    tokenFirstBare = 10,
    tokenLastBare = 20,
    tokenFirstKeyword = 40,
    tokenLastKeyword = 52,
};

class BinarySource {
public:
    BinarySource(std::string_view bytes, bool doubles)
        : m_begin(reinterpret_cast<const unsigned char*>(bytes.data())), m_p(m_begin),
          m_end(m_begin + bytes.size()), m_floatBytes(doubles ? 8 : 4) {}

    std::string where() const {
        return " at byte " + std::to_string(m_p - m_begin + XFileReader::headerSize);
    }

    bool atEnd() {
        skipSeparators();
        return m_p == m_end;
    }

    bool atTemplateDeclaration() {
        skipSeparators();
        return peekToken() == tokenTemplate;
    }

    void skipTemplateDeclaration() {
        readToken();
        expectToken(tokenName);
        skipPayload(tokenName);
        expectToken(tokenOpenBrace);
        skipBody();
    }

    Item peekItem() {
        for (;;) {
            if (m_listLeft > 0) {
                return Item::Data;
            }
            skipSeparators();
            if (m_p == m_end) {
                return Item::End;
            }
            switch (peekToken()) {
            case tokenCloseBrace:
                return Item::Close;
            case tokenOpenBrace:
                return Item::Reference;
            case tokenName:
                return Item::Object;
            case tokenInteger:
            case tokenString:
                return Item::Data;
            case tokenIntegerList:
            case tokenFloatList:
                startList();
                continue;
            default:
                syntaxError("unexpected token");
            }
        }
    }

    void readObjectHeader(std::string& templateName, std::string& name) {
        skipSeparators();
        expectToken(tokenName);
        templateName = readName();
        if (peekToken() == tokenName) {
            readToken();
            name = readName();
        }
        skipGuid();
        expectToken(tokenOpenBrace);
    }

    std::string readReference() {
        expectToken(tokenOpenBrace);
        std::string name;
        if (peekToken() == tokenName) {
            readToken();
            name = readName();
        }
        skipGuid();
        expectToken(tokenCloseBrace);
        return name;
    }

    void closeObject() {
        if (m_listLeft > 0) {
            syntaxError("more data than the template holds");
        }
        skipSeparators();
        expectToken(tokenCloseBrace);
    }

    void checkCount(std::uint64_t values) const {
        if (values > m_listLeft + static_cast<std::uint64_t>(m_end - m_p) / binaryValueBytes) {
            syntaxError("count larger than the data");
        }
    }

    std::uint32_t readUInt() {
        if (m_listLeft == 0) {
            nextValueToken();
        }
        if (!m_listIntegers) {
            syntaxError("integer expected");
        }
        --m_listLeft;
        return readU32();
    }

    float readFloat() {
        if (m_listLeft == 0) {
            nextValueToken();
        }
        if (m_listIntegers) {
            syntaxError("number expected");
        }
        --m_listLeft;
        float value = 0.0f;
        if (m_floatBytes == 8) {
            double wide = 0.0;
            std::memcpy(&wide, m_p, sizeof wide);
            value = static_cast<float>(wide);
        } else {
            std::memcpy(&value, m_p, sizeof value);
        }
        m_p += m_floatBytes;
        if (!std::isfinite(value)) {
            syntaxError("number expected");
        }
        return value;
    }

    std::string readString() {
        if (m_listLeft > 0) {
            syntaxError("string expected");
        }
        skipSeparators();
        expectToken(tokenString);
        return readCounted();
    }

    void skipBody() {
        int depth = 1;
        while (depth > 0) {
            const std::uint16_t token = readToken();
            depth += token == tokenOpenBrace ? 1 : (token == tokenCloseBrace ? -1 : 0);
            skipPayload(token);
        }
    }

private:
    void need(std::size_t bytes) const {
        if (static_cast<std::size_t>(m_end - m_p) < bytes) {
            syntaxError("unexpected end of file");
        }
    }

    std::uint32_t readU32() {
        need(4);
        const std::uint32_t value =
            static_cast<std::uint32_t>(m_p[0]) | static_cast<std::uint32_t>(m_p[1]) << 8 |
            static_cast<std::uint32_t>(m_p[2]) << 16 | static_cast<std::uint32_t>(m_p[3]) << 24;
        m_p += 4;
        return value;
    }

    std::uint16_t peekToken() const {
        if (m_end - m_p < 2) {
            return 0;
        }
        return static_cast<std::uint16_t>(m_p[0] | m_p[1] << 8);
    }

    std::uint16_t readToken() {
        need(2);
        const std::uint16_t token = peekToken();
        m_p += 2;
        return token;
    }

    void expectToken(std::uint16_t token) {
        if (readToken() != token) {
            syntaxError("unexpected token");
        }
    }

    void skipSeparators() {
        while (peekToken() == tokenComma || peekToken() == tokenSemicolon) {
            m_p += 2;
        }
    }

    std::string readCounted() {
        const std::uint32_t count = readU32();
        need(count);
        std::string text(reinterpret_cast<const char*>(m_p), count);
        m_p += count;
        return text;
    }

    std::string readName() { return readCounted(); }

    void skipGuid() {
        if (peekToken() == tokenGuid) {
            readToken();
            need(guidBytes);
            m_p += guidBytes;
        }
    }

    // Sets up the integer or float list whose token is next; its values are then taken one by one.
    void startList() {
        const std::uint16_t token = readToken();
        const std::uint32_t count = readU32();
        const std::size_t width = token == tokenFloatList ? m_floatBytes : binaryValueBytes;
        if (count > static_cast<std::size_t>(m_end - m_p) / width) {
            syntaxError("list longer than the data");
        }
        m_listIntegers = token == tokenIntegerList;
        m_listLeft = count;
    }

    void nextValueToken() {
        for (;;) {
            skipSeparators();
            const std::uint16_t token = peekToken();
            if (token == tokenIntegerList || token == tokenFloatList) {
                startList();
                if (m_listLeft > 0) {
                    return;
                }
            } else if (token == tokenInteger) {
                readToken();
                m_listIntegers = true;
                m_listLeft = 1;
                return;
            } else {
                syntaxError(m_p == m_end ? "unexpected end of file" : "value expected");
            }
        }
    }

    void skipPayload(std::uint16_t token) {
        switch (token) {
        case tokenName:
        case tokenString:
            readCounted();
            break;
        case tokenInteger:
            readU32();
            break;
        case tokenGuid:
            need(guidBytes);
            m_p += guidBytes;
            break;
        case tokenIntegerList:
        case tokenFloatList: {
            const std::uint32_t count = readU32();
            const std::size_t width = token == tokenFloatList ? m_floatBytes : binaryValueBytes;
            if (count > static_cast<std::size_t>(m_end - m_p) / width) {
                syntaxError("list longer than the data");
            }
            m_p += count * width;
            break;
        }
        case tokenTemplate:
            break;
        default:
            if (!(token >= tokenFirstBare && token <= tokenLastBare) &&
                !(token >= tokenFirstKeyword && token <= tokenLastKeyword)) {
                syntaxError("unknown token");
            }
        }
    }

    const unsigned char* m_begin;
    const unsigned char* m_p;
    const unsigned char* m_end;
    std::size_t m_floatBytes;
    std::uint64_t m_listLeft {0};
    bool m_listIntegers {false};
};

// ---- Objects, on either encoding -----------------------------------------------------------

template <class Source>
void readFloats(Source& source, std::vector<float>& out, std::uint64_t count) {
    source.checkCount(count);
    out.reserve(out.size() + count);
    for (std::uint64_t i = 0; i < count; ++i) {
        out.push_back(source.readFloat());
    }
}

template <class Source>
std::uint32_t readCount(Source& source, std::vector<std::uint32_t>& out) {
    const std::uint32_t count = source.readUInt();
    out.push_back(count);
    return count;
}

// nFaces, then per face its size and its indices.
template <class Source>
void readFaces(Source& source, std::vector<std::uint32_t>& out) {
    const std::uint32_t faces = readCount(source, out);
    source.checkCount(faces);
    out.reserve(out.size() + static_cast<std::size_t>(faces) * 4);
    for (std::uint32_t f = 0; f < faces; ++f) {
        const std::uint32_t size = readCount(source, out);
        source.checkCount(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            out.push_back(source.readUInt());
        }
    }
}

template <class Source>
void readMembers(Source& source, XDataObject& object) {
    std::vector<std::uint32_t>& integers = object.integers();
    std::vector<float>& floats = object.floats();
    switch (object.type()) {
    case XTemplate::FrameTransformMatrix:
        readFloats(source, floats, matrixFloats);
        break;
    case XTemplate::Mesh:
    case XTemplate::MeshNormals: {
        const std::uint32_t count = source.readUInt();
        readFloats(source, floats, static_cast<std::uint64_t>(count) * vectorFloats);
        integers.push_back(count);
        readFaces(source, integers);
        break;
    }
    case XTemplate::MeshTextureCoords: {
        const std::uint32_t count = readCount(source, integers);
        readFloats(source, floats, static_cast<std::uint64_t>(count) * coordFloats);
        break;
    }
    case XTemplate::MeshMaterialList: {
        readCount(source, integers);
        const std::uint32_t count = readCount(source, integers);
        source.checkCount(count);
        integers.reserve(integers.size() + count);
        for (std::uint32_t i = 0; i < count; ++i) {
            integers.push_back(source.readUInt());
        }
        break;
    }
    case XTemplate::Material:
        readFloats(source, floats, materialFloats);
        break;
    case XTemplate::TextureFilename:
        object.setString(source.readString());
        break;
    case XTemplate::AnimationKey: {
        readCount(source, integers);
        const std::uint32_t keys = readCount(source, integers);
        source.checkCount(keys);
        for (std::uint32_t k = 0; k < keys; ++k) {
            integers.push_back(source.readUInt());
            const std::uint32_t values = readCount(source, integers);
            readFloats(source, floats, values);
        }
        break;
    }
    case XTemplate::Frame:
    case XTemplate::AnimationSet:
    case XTemplate::Animation:
        break;
    }
}

// Reads one object whose header is next; null when its template is not one of ours (the
// object is then skipped whole).
template <class Source>
std::unique_ptr<XDataObject> readObject(Source& source, int depth) {
    if (depth > XFileReader::maxNesting) {
        throw ParseError {XFileResult::TooDeep, "objects nested too deeply"};
    }
    std::string templateName;
    std::string name;
    source.readObjectHeader(templateName, name);
    XTemplate type {};
    if (!templateOf(templateName, type)) {
        source.skipBody();
        return nullptr;
    }
    auto object = std::make_unique<XDataObject>(type, std::move(name));
    readMembers(source, *object);
    for (;;) {
        switch (source.peekItem()) {
        case Item::Close:
            source.closeObject();
            return object;
        case Item::Reference: {
            XDataObject::Child child;
            child.reference = source.readReference();
            object->children().push_back(std::move(child));
            break;
        }
        case Item::Object: {
            std::unique_ptr<XDataObject> inner = readObject(source, depth + 1);
            if (inner) {
                XDataObject::Child child;
                child.object = std::move(inner);
                object->children().push_back(std::move(child));
            }
            break;
        }
        case Item::Data:
            syntaxError(std::string("more data than ") + xTemplateName(type) + " holds");
        case Item::End:
            syntaxError("unexpected end of file");
        }
    }
}

template <class Source>
void readTopLevel(Source& source, std::vector<std::unique_ptr<XDataObject>>& objects) {
    try {
        while (!source.atEnd()) {
            if (source.atTemplateDeclaration()) {
                source.skipTemplateDeclaration();
                continue;
            }
            std::unique_ptr<XDataObject> object = readObject(source, 0);
            if (object) {
                objects.push_back(std::move(object));
            }
        }
    } catch (ParseError& error) {
        error.text += source.where();
        throw;
    }
}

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
            const auto it = targets.find(child.reference);
            child.resolved = it == targets.end() ? nullptr : it->second;
        }
    }
}

} // namespace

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
    const bool doubles = floatSize == "0064";
    const std::string_view format = bytes.substr(formatAt, fieldSize);
    const bool text = format == "txt " || format == "tzip";
    const bool compressed = format == "tzip" || format == "bzip";
    if (!text && format != "bin " && format != "bzip") {
        return fail(XFileResult::BadFileType, "unknown .x format " + std::string(format));
    }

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
            TextSource source(body);
            readTopLevel(source, m_objects);
        } else {
            BinarySource source(body, doubles);
            readTopLevel(source, m_objects);
        }
    } catch (const ParseError& error) {
        return fail(error.result, error.text);
    }
    resolveReferences();
    return true;
}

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
