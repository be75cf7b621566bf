#include "online/pages/HtmlElement.h"

#include "online/pages/HtmlDocument.h"

std::optional<std::string> HtmlElement::hiddenValue() const {
    const auto document = m_document.lock();
    if (!document) {
        return std::nullopt;
    }
    const auto& inputs = document->clickInputs();
    const auto found = inputs.find(m_name);
    if (found == inputs.end()) {
        return std::nullopt;
    }
    return found->second;
}

void HtmlElement::advised() {
    if (const auto document = m_document.lock()) {
        document->publish();
    }
}
