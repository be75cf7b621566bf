#include "online/pages/HtmlConnectable.h"

#include "online/pages/HtmlElementSink.h"

#include <algorithm>

std::optional<HtmlConnectable::Cookie> HtmlConnectable::advise(EventInterface kind, HtmlElementSink& sink) {
    if (!offers(kind)) {
        return std::nullopt;
    }
    const Cookie cookie = m_nextCookie++;
    m_advised.push_back({cookie, kind, &sink});
    advised();
    return cookie;
}

void HtmlConnectable::unadvise(Cookie cookie) {
    std::erase_if(m_advised, [cookie](const Advised& entry) { return entry.cookie == cookie; });
}

void HtmlConnectable::fire(std::initializer_list<EventInterface> kinds, DispId dispid) {
    std::vector<Cookie> cookies;
    for (const auto& entry : m_advised) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) {
            cookies.push_back(entry.cookie);
        }
    }
    for (const Cookie cookie : cookies) {
        const auto entry = std::find_if(m_advised.begin(), m_advised.end(), [cookie](const Advised& advised) {
            return advised.cookie == cookie;
        });
        if (entry != m_advised.end()) {
            entry->sink->invoke(dispid);
        }
    }
}
