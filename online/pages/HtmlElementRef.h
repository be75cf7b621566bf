#pragma once
// A reference to one element of a loaded page, found through the page's element collection.

#include "online/pages/HtmlEventSource.h"

#include <memory>

class HtmlElement;

class HtmlElementRef : public HtmlEventSource {
public:
    HtmlElementRef() = default;
    ~HtmlElementRef() override;

    std::shared_ptr<HtmlConnectable> eventSource() const override;
    EventInterface eventInterface() const override { return EventInterface::htmlElementEvents; }

    // Holds element instead of the one held so far; a null element changes nothing.
    virtual void attach(std::shared_ptr<HtmlElement> element);
    const std::shared_ptr<HtmlElement>& element() const { return m_element; }

private:
    std::shared_ptr<HtmlElement> m_element;
};
