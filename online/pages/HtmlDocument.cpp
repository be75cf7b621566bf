#include "online/pages/HtmlDocument.h"

#include "online/pages/HtmlElement.h"
#include "online/pages/HtmlWindow.h"

#include <vector>

std::shared_ptr<HtmlDocument> HtmlDocument::create(platform::web::PageWindow& page, std::string url) {
    std::shared_ptr<HtmlDocument> document(new HtmlDocument(page, std::move(url)));
    document->m_window = std::make_shared<HtmlWindow>(document);
    return document;
}

HtmlDocument::HtmlDocument(platform::web::PageWindow& page, std::string url)
    : m_page(&page), m_url(std::move(url)) {}

HtmlDocument::~HtmlDocument() = default;

std::shared_ptr<HtmlElement> HtmlDocument::item(const std::string& name, std::int16_t index) {
    if (name.empty() || index != 0) {
        return nullptr;
    }
    auto& element = m_elements[name];
    if (!element) {
        element = std::make_shared<HtmlElement>(weak_from_this(), name);
    }
    return element;
}

void HtmlDocument::windowEvent(platform::web::WindowEvent event) {
    const auto keep = shared_from_this();
    const auto window = m_window;
    window->fireEvent(static_cast<DispId>(event));
}

void HtmlDocument::elementClicked(const std::string& element, const platform::web::HiddenInputs& inputs) {
    const auto keep = shared_from_this();
    m_clickInputs = inputs;
    const auto found = m_elements.find(element);
    if (found == m_elements.end()) {
        return;
    }
    const auto target = found->second;
    target->fireClick();
}

void HtmlDocument::scriptObjectCall(const std::string& method, const std::string& argument) {
    const auto keep = shared_from_this();
    const auto window = m_window;
    window->callMainApp(method, argument);
}

void HtmlDocument::publish() {
    if (m_page == nullptr) {
        return;
    }
    std::vector<std::string> bound;
    for (const auto& [name, element] : m_elements) {
        if (element->clickBound()) {
            bound.push_back(name);
        }
    }
    // Each change re-applies the page's script: tell only what differs from what was told.
    if (m_publishedElements != bound) {
        m_page->bindElements(bound);
        m_publishedElements = std::move(bound);
    }
    if (m_publishedMainApp != m_window->hasMainApp()) {
        m_page->exposeMainApp(m_window->hasMainApp());
        m_publishedMainApp = m_window->hasMainApp();
    }
}

void HtmlDocument::runScript(const std::string& statement) {
    if (m_page != nullptr) {
        m_page->runScript(statement);
    }
}
