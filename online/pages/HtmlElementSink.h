#pragma once
// A sink for the events of one object of a page (its window or an element), owned by the
// HtmlEventSource that made it. Without a handler table every event goes to the owner's onEvent;
// with one, only the events listed there reach their handlers.

#include "online/pages/HtmlConnectable.h"
#include "online/pages/HtmlEventIds.h"

#include <memory>
#include <utility>
#include <vector>

class HtmlEventSource;

class HtmlElementSink {
public:
    // Called with the sink's owner; may end the owner and with it this sink.
    using Handler = void (*)(HtmlEventSource& owner);

    explicit HtmlElementSink(HtmlEventSource& owner) : m_owner(owner) {}
    HtmlElementSink(const HtmlElementSink&) = delete;
    HtmlElementSink& operator=(const HtmlElementSink&) = delete;
    ~HtmlElementSink() { disconnect(); }

    // Connects to source's events of kind. True when connected afterwards (at once when it was
    // already); false for no source or a source without such events.
    bool connect(std::shared_ptr<HtmlConnectable> source, EventInterface kind);
    void disconnect();
    bool connected() const { return m_point != nullptr; }

    // Adds an entry to the handler table (the first entry creates it).
    void addHandler(DispId dispid, Handler handler);

    // One event from the connected object. Touches nothing of the sink after the owner's code
    // returns: that code may have ended the owner and the sink with it.
    void invoke(DispId dispid);

private:
    HtmlEventSource& m_owner;
    std::vector<std::pair<DispId, Handler>> m_handlers; // empty: no table
    std::shared_ptr<HtmlConnectable> m_point;           // keeps the connected object alive
    HtmlConnectable::Cookie m_cookie {};
};
