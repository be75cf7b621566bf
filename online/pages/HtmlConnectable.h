#pragma once
// An object of a loaded page whose events sinks connect to (its connection points): the page's
// window or one of its elements. It holds its sinks without owning them; a sink always
// disconnects before it goes.

#include "online/pages/HtmlEventIds.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class HtmlElementSink;

class HtmlConnectable {
public:
    using Cookie = std::uint32_t;

    HtmlConnectable() = default;
    HtmlConnectable(const HtmlConnectable&) = delete;
    HtmlConnectable& operator=(const HtmlConnectable&) = delete;
    virtual ~HtmlConnectable() = default;

    // Connects sink for the events of kind; nothing when this object has no such events.
    std::optional<Cookie> advise(EventInterface kind, HtmlElementSink& sink);
    void unadvise(Cookie cookie);
    std::size_t adviseCount() const { return m_advised.size(); }

protected:
    virtual bool offers(EventInterface kind) const = 0;
    // Invokes every sink connected for one of kinds with dispid, in the order they connected. A
    // sink that a call before it disconnected (its owner gone) is not called; the caller keeps
    // this object alive meanwhile.
    void fire(std::initializer_list<EventInterface> kinds, DispId dispid);
    // Called after a connection was made, so that the page learns what to report.
    virtual void advised() {}

private:
    struct Advised {
        Cookie cookie;
        EventInterface kind;
        HtmlElementSink* sink;
    };
    std::vector<Advised> m_advised;
    Cookie m_nextCookie {1};
};
