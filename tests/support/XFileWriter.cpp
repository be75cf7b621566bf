/*
 * Builds a .x file in memory: each call appends to m_body in the encoding picked at construction,
 * as text with separators or as binary tokens, and finish puts the 16-byte header in front,
 * compressing the body when asked. Nothing checks the structure, so callers must pair open with
 * close and give members in their template's order. In text, the method chosen decides the
 * separators, since scalars, arrays and structs end differently; in binary, number lists carry a
 * count instead.
 */
#include "support/XFileWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr std::uint16_t tokenName = 1;
constexpr std::uint16_t tokenString = 2;
constexpr std::uint16_t tokenIntegerList = 6;
constexpr std::uint16_t tokenFloatList = 7;
constexpr std::uint16_t tokenOpenBrace = 10;
constexpr std::uint16_t tokenCloseBrace = 11;
constexpr std::uint16_t tokenSemicolon = 20;
// The 8 + 4 + 4 characters that finish writes, counted in the compressed file's size field.
constexpr std::size_t headerSize = 16;
// Deflate refers back at most 32 KiB, so a longer dictionary would gain nothing.
constexpr std::size_t historySize = 32768;

// Exact (round-trips through a float) and always with a decimal point, which some readers need.
std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    std::string text = buffer;
    if (text.find('.') == std::string::npos) {
        // The point goes before an exponent: 3 becomes 3.0 and 1e+10 becomes 1.0e+10.
        const std::size_t e = text.find('e');
        text.insert(e == std::string::npos ? text.size() : e, ".0");
    }
    return text;
}

bool isText(XEncoding encoding) {
    return encoding == XEncoding::Text || encoding == XEncoding::TextZip;
}
bool isZip(XEncoding encoding) {
    return encoding == XEncoding::TextZip || encoding == XEncoding::BinaryZip;
}

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

XFileWriter::XFileWriter(XEncoding encoding, bool doubles, std::size_t blockSize)
    : m_encoding(encoding), m_doubles(doubles), m_blockSize(blockSize) {
    // The header ends without a line break, so text starts on a fresh line; binary tokens must
    // follow the header directly.
    if (isText(m_encoding)) {
        m_body = "\n";
    }
}

void XFileWriter::token(std::uint16_t token) {
    putLe(m_body, token, 2);
}
void XFileWriter::u32(std::uint32_t value) {
    putLe(m_body, value, 4);
}

void XFileWriter::open(const std::string& templateName, const std::string& name) {
    if (isText(m_encoding)) {
        m_body += templateName + (name.empty() ? "" : " " + name) + " {\n";
        return;
    }
    token(tokenName);
    u32(static_cast<std::uint32_t>(templateName.size()));
    m_body += templateName;
    if (!name.empty()) {
        token(tokenName);
        u32(static_cast<std::uint32_t>(name.size()));
        m_body += name;
    }
    token(tokenOpenBrace);
}

void XFileWriter::close() {
    if (isText(m_encoding)) {
        m_body += "}\n";
    } else {
        token(tokenCloseBrace);
    }
}

void XFileWriter::reference(const std::string& name) {
    if (isText(m_encoding)) {
        m_body += "{ " + name + " }\n";
        return;
    }
    token(tokenOpenBrace);
    token(tokenName);
    u32(static_cast<std::uint32_t>(name.size()));
    m_body += name;
    token(tokenCloseBrace);
}

void XFileWriter::integers(const std::vector<std::uint32_t>& values) {
    if (isText(m_encoding)) {
        for (const std::uint32_t v : values) {
            m_body += std::to_string(v) + ";";
        }
        m_body += "\n";
        return;
    }
    token(tokenIntegerList);
    u32(static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t v : values) {
        u32(v);
    }
}

void XFileWriter::integerArray(const std::vector<std::uint32_t>& values) {
    if (!isText(m_encoding)) {
        integers(values);
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_body += std::to_string(values[i]) + (i + 1 < values.size() ? "," : ";;\n");
    }
}

void XFileWriter::faces(const std::vector<std::vector<std::uint32_t>>& faces) {
    if (!isText(m_encoding)) {
        // Binary takes one flat list: faces {0,1,2} and {2,1,3} become 2, 3, 0, 1, 2, 3, 2, 1, 3.
        std::vector<std::uint32_t> flat {static_cast<std::uint32_t>(faces.size())};
        for (const auto& face : faces) {
            flat.push_back(static_cast<std::uint32_t>(face.size()));
            flat.insert(flat.end(), face.begin(), face.end());
        }
        integers(flat);
        return;
    }
    m_body += std::to_string(faces.size()) + ";\n";
    for (std::size_t f = 0; f < faces.size(); ++f) {
        m_body += std::to_string(faces[f].size()) + ";";
        for (std::size_t i = 0; i < faces[f].size(); ++i) {
            m_body += std::to_string(faces[f][i]) + (i + 1 < faces[f].size() ? "," : ";");
        }
        m_body += f + 1 < faces.size() ? ",\n" : ";\n";
    }
}

void XFileWriter::floats(const std::vector<float>& values, std::size_t group) {
    if (isText(m_encoding)) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            m_body += number(values[i]) + ";";
            // Closes a struct after every group values: with group 3 and 6 values, ',' follows the
            // third and ';' the sixth. The number of values must be a multiple of group.
            if (group > 1 && (i + 1) % group == 0) {
                m_body += i + 1 < values.size() ? "," : ";";
            }
        }
        m_body += "\n";
        return;
    }
    token(tokenFloatList);
    u32(static_cast<std::uint32_t>(values.size()));
    for (const float v : values) {
        // Must agree with the 0064 or 0032 that finish puts in the header, or a reader would step
        // through the list with the wrong width.
        if (m_doubles) {
            const double wide = v;
            char bytes[sizeof wide];
            std::memcpy(bytes, &wide, sizeof wide);
            m_body.append(bytes, sizeof bytes);
        } else {
            char bytes[sizeof v];
            std::memcpy(bytes, &v, sizeof v);
            m_body.append(bytes, sizeof bytes);
        }
    }
}

void XFileWriter::keys(std::uint32_t type, const std::vector<Key>& keys) {
    integers({type, static_cast<std::uint32_t>(keys.size())});
    for (std::size_t k = 0; k < keys.size(); ++k) {
        integers({keys[k].time, static_cast<std::uint32_t>(keys[k].values.size())});
        if (!isText(m_encoding)) {
            floats(keys[k].values);
            continue;
        }
        // Calling floats would end each value with ';', but a key's values form one array: 1 and 0
        // give "1.0,0.0;", then ";," follows, or ";;" after the last key.
        for (std::size_t i = 0; i < keys[k].values.size(); ++i) {
            m_body += number(keys[k].values[i]) + (i + 1 < keys[k].values.size() ? "," : ";");
        }
        m_body += k + 1 < keys.size() ? ";,\n" : ";;\n";
    }
}

void XFileWriter::string(const std::string& text) {
    // Nothing is escaped, so a quote in the text would end the string early.
    if (isText(m_encoding)) {
        m_body += "\"" + text + "\";\n";
        return;
    }
    token(tokenString);
    u32(static_cast<std::uint32_t>(text.size()));
    m_body += text;
    token(tokenSemicolon);
}

void XFileWriter::raw(const std::string& text) {
    m_body += text;
}

std::string XFileWriter::finish() const {
    // Each format tag fills four characters, hence the space after txt and bin. The body is left
    // as it is, so finish can be called again.
    std::string header = "xof 0302";
    switch (m_encoding) {
    case XEncoding::Text:
        header += "txt ";
        break;
    case XEncoding::Binary:
        header += "bin ";
        break;
    case XEncoding::TextZip:
        header += "tzip";
        break;
    case XEncoding::BinaryZip:
        header += "bzip";
        break;
    }
    header += m_doubles ? "0064" : "0032";
    return header + (isZip(m_encoding) ? mszipCompress(m_body, m_blockSize) : m_body);
}

std::string mszipCompress(const std::string& body, std::size_t blockSize) {
    std::string out;
    // The size once unpacked, header included; an empty body gives 16 and no blocks.
    putLe(out, static_cast<std::uint32_t>(body.size() + headerSize), 4);
    // blockSize must be above 0, or the loop would not advance, and small enough for the 16-bit
    // sizes written below.
    for (std::size_t at = 0; at < body.size(); at += blockSize) {
        const std::size_t size = std::min(blockSize, body.size() - at);
        z_stream z {};
        // Negative window bits give raw deflate, without zlib's header and checksum, with a 32 KiB
        // window.
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("deflateInit2");
        }
        // Each block is its own deflate stream, so the uncompressed bytes before it are handed
        // over as the dictionary. With blocks of 1000 bytes, the third starts at 2000 and gets all
        // 2000; a reader must keep that history.
        if (at > 0) {
            const std::size_t history = std::min(at, historySize);
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(body.data() + at - history),
                                 static_cast<uInt>(history));
        }
        // deflateBound covers the worst case, so a single Z_FINISH call can end the stream;
        // another result counts as failure.
        std::string packed(deflateBound(&z, static_cast<uLong>(size)) + 16, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
        z.avail_in = static_cast<uInt>(size);
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
            deflateEnd(&z);
            throw std::runtime_error("deflate");
        }
        packed.resize(z.total_out);
        deflateEnd(&z);
        putLe(out, static_cast<std::uint32_t>(size), 2);
        // The stored size includes the two bytes of CK: 500 packed bytes are written as 502.
        putLe(out, static_cast<std::uint32_t>(packed.size() + 2), 2);
        out += "CK";
        out += packed;
    }
    return out;
}

} // namespace testsupport
