#include "online/pages/HtmlElementRef.h"

#include "online/pages/HtmlElement.h"

HtmlElementRef::~HtmlElementRef() = default;

std::shared_ptr<HtmlConnectable> HtmlElementRef::eventSource() const {
    return m_element;
}

void HtmlElementRef::attach(std::shared_ptr<HtmlElement> element) {
    if (element) {
        m_element = std::move(element);
    }
}
