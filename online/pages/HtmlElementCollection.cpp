#include "online/pages/HtmlElementCollection.h"

#include "online/pages/HtmlDocument.h"
#include "online/pages/HtmlElement.h"
#include "online/pages/HtmlElementRef.h"

HtmlElementCollection::~HtmlElementCollection() = default;

void HtmlElementCollection::findElement(HtmlElementRef& target, const std::string& name,
                                        std::int16_t index) const {
    if (!m_collection) {
        return;
    }
    if (auto element = m_collection->item(name, index)) {
        target.attach(std::move(element));
    }
}
