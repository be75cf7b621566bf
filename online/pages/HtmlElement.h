#pragma once
// One element of a loaded document, known by its id or name: the source of its clicks and, for a
// hidden input, its value as it stood at the click being handled.

#include "online/pages/HtmlConnectable.h"

#include <memory>
#include <optional>
#include <string>

class HtmlDocument;

class HtmlElement final : public HtmlConnectable {
public:
    HtmlElement(std::weak_ptr<HtmlDocument> document, std::string name)
        : m_document(std::move(document)), m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    // The value of the hidden input of this id or name in the current click's snapshot; nothing
    // when the snapshot has none (not a hidden input, or not on the page).
    std::optional<std::string> hiddenValue() const;
    // Whether a sink waits for this element's clicks.
    bool clickBound() const { return adviseCount() > 0; }

    void fireClick() {
        fire({EventInterface::htmlElementEvents, EventInterface::htmlButtonElementEvents}, dispid::click);
    }

private:
    bool offers(EventInterface kind) const override {
        return kind == EventInterface::htmlElementEvents || kind == EventInterface::htmlButtonElementEvents;
    }
    void advised() override;

    std::weak_ptr<HtmlDocument> m_document;
    std::string m_name;
};
