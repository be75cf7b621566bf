/*
 * Turns JSON text into a tree of values and back, and gives tolerant access to that tree. Parsing
 * makes one pass with a single shared position: each read starts at it and leaves it just past
 * what was consumed, and a failure at any depth makes the whole parse return nothing. Writing
 * walks the tree recursively and appends to one string. Lookups that miss return shared constant
 * empties, so chained reads need no checks in between.
 */
#include "tools/siteserver/Json.h"

// GCC 12 reports the inactive members of a moved std::variant inside std::optional as "may be used
// uninitialized" (a false alarm of its inliner); the reader returns such values everywhere.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/JsonString.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace siteserver {

namespace {

// The accessors return references, so a miss needs an object that outlives the call; these three
// serve every Json value.
const Json nullJson;
const Json::Array emptyArray;
const Json::Object emptyObject;

void dumpString(std::string& out, const std::string& text) {
    out += platform::json::quote(text);
}

// A recursive-descent reader over the whole text; depth-limited so that a damaged file cannot
// exhaust the stack.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    std::optional<Json> document() {
        auto value = readValue(0);
        skipSpace();
        // One value must use up the text: for "1 2" the position stops at 2 of 3 characters, so
        // the result is nothing although the 1 was read.
        if (!value || m_pos != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    static constexpr int maxDepth = 64;

    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
            ++m_pos;
        }
    }

    // Moves the position only on a match, so callers can try one word after another. Near the end
    // substr returns a shorter piece, which simply compares unequal.
    bool literal(std::string_view word) {
        if (m_text.substr(m_pos, word.size()) != word) {
            return false;
        }
        m_pos += word.size();
        return true;
    }

    std::optional<Json> readValue(int depth) {
        // The outermost value has depth 0, so 65 nested empty arrays are read and a 66th level is
        // refused.
        if (depth > maxDepth) {
            return std::nullopt;
        }
        skipSpace();
        if (m_pos >= m_text.size()) {
            return std::nullopt;
        }
        const char c = m_text[m_pos];
        if (c == '{') {
            return readObject(depth);
        }
        if (c == '[') {
            return readArray(depth);
        }
        if (c == '"') {
            std::optional<std::string> text = readString();
            if (!text) {
                return std::nullopt;
            }
            return Json(std::move(*text));
        }
        if (literal("true")) {
            return Json(true);
        }
        if (literal("false")) {
            return Json(false);
        }
        if (literal("null")) {
            return Json();
        }
        // No other kind is left, so a stray character such as "]" or "," fails here as a malformed
        // number.
        return readNumber();
    }

    std::optional<Json> readNumber() {
        double value = 0;
        const char* begin = m_text.data() + m_pos;
        // from_chars ignores the locale and takes an explicit end, which matters because the view
        // need not be null-terminated.
        const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value);
        if (error != std::errc() || end == begin) {
            return std::nullopt;
        }
        m_pos += static_cast<std::size_t>(end - begin);
        return Json(value);
    }

    std::optional<std::string> readString() { return platform::json::readString(m_text, m_pos); }

    std::optional<Json> readArray(int depth) {
        ++m_pos;
        Json::Array items;
        skipSpace();
        // The empty array is handled before the loop, since the loop demands a value after each
        // comma: "[]" is read, but "[1,]" fails.
        if (literal("]")) {
            return Json(std::move(items));
        }
        for (;;) {
            auto item = readValue(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
            skipSpace();
            if (literal("]")) {
                return Json(std::move(items));
            }
            if (!literal(",")) {
                return std::nullopt;
            }
        }
    }

    std::optional<Json> readObject(int depth) {
        ++m_pos;
        Json::Object members;
        skipSpace();
        if (literal("}")) {
            return Json(std::move(members));
        }
        for (;;) {
            skipSpace();
            // Keys must be quoted strings; this also refuses a comma right before the closing
            // brace.
            if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
                return std::nullopt;
            }
            auto key = readString();
            skipSpace();
            // A failed key is caught only here; skipping spaces before the test does no harm, as
            // the whole parse is given up.
            if (!key || !literal(":")) {
                return std::nullopt;
            }
            auto value = readValue(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // A repeated key keeps its last value: {"a":1,"a":2} reads as 2.
            members[*key] = std::move(*value);
            skipSpace();
            if (literal("}")) {
                return Json(std::move(members));
            }
            if (!literal(",")) {
                return std::nullopt;
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos {0};
};

} // namespace

bool Json::asBool(bool fallback) const {
    const bool* value = std::get_if<bool>(&m_value);
    return value ? *value : fallback;
}

// Integers are stored as double too, so whole numbers such as ids are exact only up to 2^53.
double Json::asNumber(double fallback) const {
    const double* value = std::get_if<double>(&m_value);
    return value ? *value : fallback;
}

std::string Json::asString(const std::string& fallback) const {
    const std::string* value = std::get_if<std::string>(&m_value);
    return value ? *value : fallback;
}

const Json::Array& Json::asArray() const {
    const Array* value = std::get_if<Array>(&m_value);
    return value ? *value : emptyArray;
}

const Json::Object& Json::asObject() const {
    const Object* value = std::get_if<Object>(&m_value);
    return value ? *value : emptyObject;
}

// Never adds a member. Because a miss gives the null value, json["a"]["b"] yields null even when
// "a" is absent.
const Json& Json::operator[](const std::string& key) const {
    const Object& members = asObject();
    const auto it = members.find(key);
    return it == members.end() ? nullJson : it->second;
}

// Used for building: even a plain read through a non-const Json adds the missing key, and a value
// of any other kind, a number for instance, is discarded for an empty object. Read through a const
// reference to leave the tree unchanged.
Json& Json::operator[](const std::string& key) {
    if (!isObject()) {
        m_value = Object();
    }
    return std::get<Object>(m_value)[key];
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

void Json::dumpTo(std::string& out) const {
    if (isNull()) {
        out += "null";
    } else if (const bool* b = std::get_if<bool>(&m_value)) {
        out += *b ? "true" : "false";
    } else if (const double* number = std::get_if<double>(&m_value)) {
        char text[32];
        // JSON has no infinity or NaN; they are written as null, so reading them back gives
        // asNumber's fallback.
        if (!std::isfinite(*number)) {
            out += "null";
            return;
        }
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double: 3.0 becomes "3" and 0.1 stays "0.1". The longest such text fits the buffer.
        const auto [end, error] = std::to_chars(text, text + sizeof text, *number);
        out.append(text, error == std::errc() ? end : text);
    } else if (const std::string* s = std::get_if<std::string>(&m_value)) {
        dumpString(out, *s);
    } else if (const Array* items = std::get_if<Array>(&m_value)) {
        out += '[';
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (i) {
                out += ',';
            }
            (*items)[i].dumpTo(out);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        // The map iterates in key order, so equal objects give identical text.
        for (const auto& [key, value] : std::get<Object>(m_value)) {
            if (!first) {
                out += ',';
            }
            first = false;
            dumpString(out, key);
            out += ':';
            value.dumpTo(out);
        }
        out += '}';
    }
}

std::optional<Json> Json::parse(std::string_view text) {
    return Reader(text).document();
}

Json stringList(const std::vector<std::string>& values) {
    Json::Array list;
    for (const std::string& value : values) {
        list.emplace_back(value);
    }
    return Json(std::move(list));
}

std::vector<std::string> stringsOf(const Json& json) {
    std::vector<std::string> values;
    if (json.isArray()) {
        for (const Json& value : json.asArray()) {
            // An element that is no string becomes an empty one instead of being dropped, so
            // positions hold: ["a",5,"b"] gives "a", "", "b". Lists paired by index rely on this.
            values.push_back(value.asString());
        }
    }
    return values;
}

} // namespace siteserver
