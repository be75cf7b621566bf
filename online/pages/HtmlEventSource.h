#pragma once
// The base of every object that owns sinks for a page's events: the page's host and the
// element references. It owns its sinks and disconnects them, last first, when it goes.

#include "online/pages/HtmlElementSink.h"
#include "online/pages/HtmlEventIds.h"

#include <memory>
#include <vector>

class HtmlConnectable;

class HtmlEventSource {
public:
    HtmlEventSource(const HtmlEventSource&) = delete;
    HtmlEventSource& operator=(const HtmlEventSource&) = delete;
    virtual ~HtmlEventSource();

    // Every event of a sink without a handler table; nothing here.
    virtual void onEvent(DispId /*dispid*/) {}
    // The object whose events this object's own sinks connect to, and the kind of those events.
    virtual std::shared_ptr<HtmlConnectable> eventSource() const = 0;
    virtual EventInterface eventInterface() const = 0;

    // A new, unconnected sink without a handler table; its index, counted from 0.
    int addElementSink();
    // Connects sink index to other's event source and kind, or without other to this object's
    // own; false for an index that is no sink's.
    bool connectSink(int index, const HtmlEventSource* other = nullptr);
    HtmlElementSink& sink(int index) { return *m_sinks.at(static_cast<std::size_t>(index)); }
    int sinkCount() const { return static_cast<int>(m_sinks.size()); }

protected:
    HtmlEventSource() = default;

private:
    std::vector<std::unique_ptr<HtmlElementSink>> m_sinks;
};
