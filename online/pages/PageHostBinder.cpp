#include "online/pages/PageHostBinder.h"

#include "online/pages/HtmlDocument.h"

using platform::web::HiddenInputs;
using platform::web::WindowEvent;

PageHostBinder::PageHostBinder(platform::web::PageWindow& page, HostFactory factory,
                               platform::web::PageEvents forwarded)
    : m_page(page), m_factory(std::move(factory)), m_forwarded(std::move(forwarded)),
      m_events(std::make_shared<platform::web::PageEvents>()) {
    m_events->beforeNavigate = m_forwarded.beforeNavigate;
    m_events->navigateComplete = m_forwarded.navigateComplete;
    m_events->documentComplete = [this](const std::string& url) { documentComplete(url); };
    m_events->windowEvent = [this](WindowEvent event) { windowEvent(event); };
    m_events->elementClicked = [this](const std::string& element, const HiddenInputs& inputs) {
        elementClicked(element, inputs);
    };
    m_events->mainAppCall = [this](const std::string& method, const std::string& argument) {
        mainAppCall(method, argument);
    };
    m_page.setEvents(m_events);
}

PageHostBinder::~PageHostBinder() {
    m_page.setEvents({});
    dropHost();
}

void PageHostBinder::dropHost() {
    if (const auto host = m_current.lock()) {
        host->setEndHandler(nullptr);
    }
    if (m_document) {
        m_document->detach();
    }
    m_alive.reset();
    m_document.reset();
}

void PageHostBinder::documentComplete(const std::string& url) {
    // The page before is gone: its host goes too, whether or not its unload arrived.
    dropHost();
    m_document = HtmlDocument::create(m_page, url);
    std::shared_ptr<HtmlPageEventHost> host = m_factory ? m_factory() : nullptr;
    m_current = host;
    if (host) {
        m_alive = host;
        host->setEndHandler([this, ended = std::weak_ptr(host)] {
            if (m_alive && m_alive == ended.lock()) {
                m_alive.reset();
            }
        });
        host->attachDocument(m_document);
    }
    m_document->publish();
    if (m_forwarded.documentComplete) {
        m_forwarded.documentComplete(url);
    }
}

// Each delivery keeps the document and the host alive until it returns, so that a host that ends
// itself inside (at unload, or a handler that ends it) goes once the delivery is over.
void PageHostBinder::windowEvent(WindowEvent event) {
    if (const auto document = m_document) {
        const auto host = m_alive;
        document->windowEvent(event);
    }
    if (m_forwarded.windowEvent) {
        m_forwarded.windowEvent(event);
    }
}

void PageHostBinder::elementClicked(const std::string& element, const HiddenInputs& inputs) {
    if (const auto document = m_document) {
        const auto host = m_alive;
        document->elementClicked(element, inputs);
    }
    if (m_forwarded.elementClicked) {
        m_forwarded.elementClicked(element, inputs);
    }
}

void PageHostBinder::mainAppCall(const std::string& method, const std::string& argument) {
    if (const auto document = m_document) {
        const auto host = m_alive;
        document->scriptObjectCall(method, argument);
    }
    if (m_forwarded.mainAppCall) {
        m_forwarded.mainAppCall(method, argument);
    }
}
