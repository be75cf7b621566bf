#pragma once
// The small JSON document the server keeps its state in: null, booleans, numbers, strings
// (UTF-8), arrays and objects with sorted keys, written and read back without loss.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace siteserver {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;

    Json() = default;
    Json(bool value) : m_value(value) {}
    Json(double value) : m_value(value) {}
    Json(int value) : m_value(static_cast<double>(value)) {}
    Json(long long value) : m_value(static_cast<double>(value)) {}
    Json(std::string value) : m_value(std::move(value)) {}
    Json(const char* value) : m_value(std::string(value)) {}
    Json(Array value) : m_value(std::move(value)) {}
    Json(Object value) : m_value(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isString() const { return std::holds_alternative<std::string>(m_value); }
    bool isArray() const { return std::holds_alternative<Array>(m_value); }
    bool isObject() const { return std::holds_alternative<Object>(m_value); }

    // The value, or fallback when it is of another kind: state files from an older server read
    // with defaults rather than failing.
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0) const;
    std::string asString(const std::string& fallback = {}) const;
    const Array& asArray() const;
    const Object& asObject() const;

    // The member of an object, or a null value when there is none (or this is no object).
    const Json& operator[](const std::string& key) const;
    // The member of an object, made (null) when missing; a null value becomes an empty object.
    Json& operator[](const std::string& key);

    // Compact text: no spaces; integral numbers without a fraction.
    std::string dump() const;
    // Nothing when the text is not one whole JSON value.
    static std::optional<Json> parse(std::string_view text);

    bool operator==(const Json& other) const = default;

private:
    void dumpTo(std::string& out) const;

    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> m_value {nullptr};
};

// A list of texts as an array, and back (anything but an array gives none).
Json stringList(const std::vector<std::string>& values);
std::vector<std::string> stringsOf(const Json& json);

} // namespace siteserver
