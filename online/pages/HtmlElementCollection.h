#pragma once
// The element collection of a loaded page ("all"): finds elements by id or name.

#include <cstdint>
#include <memory>
#include <string>

class HtmlDocument;
class HtmlElementRef;

class HtmlElementCollection {
public:
    HtmlElementCollection() = default;
    HtmlElementCollection(const HtmlElementCollection&) = delete;
    HtmlElementCollection& operator=(const HtmlElementCollection&) = delete;
    virtual ~HtmlElementCollection();

    // Attaches the element of that id or name (id first, then the first of that name) to target;
    // target stays as it was when nothing is found or no collection is held. Callers pass index 0.
    void findElement(HtmlElementRef& target, const std::string& name, std::int16_t index) const;

protected:
    std::shared_ptr<HtmlDocument> m_collection; // null until attached
};
