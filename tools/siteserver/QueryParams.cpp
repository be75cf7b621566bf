/*
 * Reads request queries: forEachQueryItem cuts the text into raw items and decoding comes only
 * after that, so an escaped "&", "?" or "=" stays part of its key or value. QueryParams keeps the
 * decoded items in order, while rawQueryValue searches the raw text and returns one value
 * undecoded.
 */
#include "tools/siteserver/QueryParams.h"

#include "tools/siteserver/SitePath.h"

namespace siteserver {

std::string formDecode(std::string_view text) {
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '+') {
            c = ' ';
        }
    }
    // The order matters: "a+b%2Bc" gives "a b+c", while decoding first would turn the escaped plus
    // into a space too.
    return percentDecode(spaced);
}

QueryParams QueryParams::parse(std::string_view query) {
    QueryParams params;
    forEachQueryItem(query, [&](std::string_view item, std::size_t) {
        if (item.empty()) {
            return;
        }
        const std::size_t equals = item.find('=');
        std::string key = formDecode(item.substr(0, equals));
        if (key.empty()) {
            return;
        }
        // A key without "=" is kept with an empty value, so has() finds it; rawQueryValue passes
        // over such an item.
        std::string value =
            equals == std::string_view::npos ? std::string() : formDecode(item.substr(equals + 1));
        params.m_items.emplace_back(std::move(key), std::move(value));
    });
    return params;
}

std::optional<std::string> rawQueryValue(std::string_view query, std::string_view key) {
    const std::string wanted = lowerAscii(key);
    std::optional<std::string> value;
    forEachQueryItem(query, [&](std::string_view item, std::size_t) {
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && lowerAscii(formDecode(item.substr(0, equals))) == wanted) {
            value = std::string(item.substr(equals + 1));
        }
    });
    return value;
}

std::optional<std::string> QueryParams::get(std::string_view key) const {
    const std::string wanted = lowerAscii(key);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (lowerAscii(it->first) == wanted) {
            return it->second;
        }
    }
    return std::nullopt;
}

} // namespace siteserver
