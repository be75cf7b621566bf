#pragma once
// The query of a request as the program's pages send it: items split at every "&" and at every
// "?" after the first (the factory's start page carries "?…?…"), keys compared ignoring case,
// values form-decoded, and the last of repeated keys winning. Decoded values are UTF-8: the
// program's URL coder escapes the UTF-8 bytes of its texts (Hebrew letters arrive as "%D7%90"
// and the like), so a decoded value is the program's text as it was.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace siteserver {

class QueryParams {
public:
    QueryParams() = default;
    // query is the text after the target's first "?".
    static QueryParams parse(std::string_view query);

    // The last value given for key (any letter case); nothing when it is absent.
    std::optional<std::string> get(std::string_view key) const;
    // The last value, or an empty text when key is absent.
    std::string value(std::string_view key) const { return get(key).value_or(std::string()); }
    bool has(std::string_view key) const { return get(key).has_value(); }

    // Every decoded item in request order, repeats included.
    const std::vector<std::pair<std::string, std::string>>& items() const { return m_items; }

private:
    std::vector<std::pair<std::string, std::string>> m_items;
};

// The value of key (any letter case; the last one when it repeats) as it stands in query, not
// decoded: for lists whose "+" separates items rather than standing for a space.
std::optional<std::string> rawQueryValue(std::string_view query, std::string_view key);

// "+" becomes a space and "%XX" the byte: how forms and the program's URL coder encode values.
std::string formDecode(std::string_view text);

// Splits query at "&" and "?" and calls visit(item) for each item, empty ones included, in order.
template <typename Visit>
void forEachQueryItem(std::string_view query, Visit&& visit) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= query.size(); ++i) {
        if (i == query.size() || query[i] == '&' || query[i] == '?') {
            visit(query.substr(start, i - start), i);
            start = i + 1;
        }
    }
}

} // namespace siteserver
