#include "online/pages/HtmlElementSink.h"

#include "online/pages/HtmlEventSource.h"

bool HtmlElementSink::connect(std::shared_ptr<HtmlConnectable> source, EventInterface kind) {
    if (m_point) {
        return true;
    }
    if (!source) {
        return false;
    }
    if (const auto cookie = source->advise(kind, *this)) {
        m_point = std::move(source);
        m_cookie = *cookie;
    }
    return m_point != nullptr;
}

void HtmlElementSink::disconnect() {
    if (m_point) {
        m_point->unadvise(m_cookie);
        m_point.reset();
    }
}

void HtmlElementSink::addHandler(DispId dispid, Handler handler) {
    m_handlers.emplace_back(dispid, handler);
}

void HtmlElementSink::invoke(DispId dispid) {
    HtmlEventSource& owner = m_owner;
    if (m_handlers.empty()) {
        owner.onEvent(dispid);
        return;
    }
    for (const auto& [id, handler] : m_handlers) {
        if (id == dispid) {
            const Handler call = handler;
            if (call != nullptr) {
                call(owner);
            }
            return;
        }
    }
}
