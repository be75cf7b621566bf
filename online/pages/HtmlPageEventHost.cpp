#include "online/pages/HtmlPageEventHost.h"

#include "online/pages/HtmlDocument.h"
#include "online/pages/HtmlElementRef.h"
#include "online/pages/HtmlWindow.h"

#include <array>
#include <utility>

namespace {

using Hook = void (HtmlPageEventHost::*)();

// The window events a host has hooks for; the rest reach no hook.
constexpr std::array<std::pair<DispId, Hook>, 8> windowHooks {{
    {dispid::onUnload, &HtmlPageEventHost::onUnload},
    {dispid::onFocus, &HtmlPageEventHost::onFocus},
    {dispid::onBlur, &HtmlPageEventHost::onBlur},
    {dispid::onError, &HtmlPageEventHost::onError},
    {dispid::onResize, &HtmlPageEventHost::onResize},
    {dispid::onScroll, &HtmlPageEventHost::onScroll},
    {dispid::onBeforeUnload, &HtmlPageEventHost::onBeforeUnload},
    {dispid::onHelp, &HtmlPageEventHost::onHelp},
}};

} // namespace

HtmlPageEventHost::~HtmlPageEventHost() {
    // Document, window and collection first; the sinks are disconnected by the base after.
    m_document.reset();
    m_window.reset();
    m_collection.reset();
}

void HtmlPageEventHost::onEvent(DispId dispid) {
    for (const auto& [id, hook] : windowHooks) {
        if (id == dispid) {
            (this->*hook)();
            return;
        }
    }
}

std::shared_ptr<HtmlConnectable> HtmlPageEventHost::eventSource() const {
    return m_window;
}

void HtmlPageEventHost::onUnload() {
    if (deleteOnUnload) {
        endHost();
    }
}

void HtmlPageEventHost::attachDocument(std::shared_ptr<HtmlDocument> document) {
    if (!document) {
        return;
    }
    m_collection = document;
    m_window = document->parentWindow();
    m_document = std::move(document);
    connectSink(addElementSink());
    onAttach();
    exposeScriptObjects();
    bindElements();
}

bool HtmlPageEventHost::putScriptProperty(const std::string& name, std::shared_ptr<ScriptObject> value) {
    return m_window && m_window->putProperty(name, std::move(value));
}

void HtmlPageEventHost::forwardElementClick(HtmlEventSource& owner) {
    if (auto* host = dynamic_cast<HtmlPageEventHost*>(&owner)) {
        host->onElementClicked();
    }
}

void HtmlPageEventHost::endHost() {
    // Taken out first: whoever keeps the host may end it inside the call.
    auto end = std::exchange(m_end, nullptr);
    if (end) {
        end();
    }
}

bool HtmlPageEventHost::bindElementClick(const std::string& name) {
    return bindElementClick(name, &HtmlPageEventHost::forwardElementClick);
}

bool HtmlPageEventHost::bindElementClick(const std::string& name, HtmlElementSink::Handler handler) {
    const int index = addElementSink();
    bool connected = false;
    {
        HtmlElementRef element;
        findElement(element, name, 0);
        connected = sink(index).connect(element.eventSource(), EventInterface::htmlButtonElementEvents);
    }
    sink(index).addHandler(dispid::click, handler);
    return connected;
}
