#include "online/pages/HtmlEventSource.h"

#include "online/pages/HtmlConnectable.h"

HtmlEventSource::~HtmlEventSource() {
    for (auto sink = m_sinks.rbegin(); sink != m_sinks.rend(); ++sink) {
        (*sink)->disconnect();
    }
}

int HtmlEventSource::addElementSink() {
    m_sinks.push_back(std::make_unique<HtmlElementSink>(*this));
    return static_cast<int>(m_sinks.size()) - 1;
}

bool HtmlEventSource::connectSink(int index, const HtmlEventSource* other) {
    if (index < 0 || index >= sinkCount()) {
        return false;
    }
    const HtmlEventSource& source = other != nullptr ? *other : *this;
    return sink(index).connect(source.eventSource(), source.eventInterface());
}
