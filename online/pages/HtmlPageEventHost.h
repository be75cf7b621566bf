#pragma once
// The program code bound to one loaded page of a page window: receives the page window's events
// as hooks, publishes script objects, binds clicks of named elements, and ends itself when its
// page unloads. One subclass per page window; a new host for every document.

#include "online/pages/HtmlElementCollection.h"
#include "online/pages/HtmlElementSink.h"
#include "online/pages/HtmlEventSource.h"

#include <functional>
#include <memory>
#include <string>

class HtmlDocument;
class HtmlWindow;
class ScriptObject;

class HtmlPageEventHost : public HtmlEventSource, public HtmlElementCollection {
public:
    HtmlPageEventHost() = default;
    ~HtmlPageEventHost() override;

    // Window events by their number (onUnload ... onHelp); every other number, the window's load
    // included, is ignored.
    void onEvent(DispId dispid) override;
    // The page's script window and its events.
    std::shared_ptr<HtmlConnectable> eventSource() const override;
    EventInterface eventInterface() const override { return EventInterface::htmlWindowEvents; }

    // The hooks, in this order. onUnload ends the host when deleteOnUnload is set; the others do
    // nothing here.
    virtual void onUnload();
    virtual void onFocus() {}
    virtual void onBlur() {}
    virtual void onError() {}
    virtual void onResize() {}
    virtual void onScroll() {}
    virtual void onBeforeUnload() {}
    virtual void onHelp() {}
    // Run by attachDocument in this order: onAttach, exposeScriptObjects, bindElements, so that
    // script objects are in place before any element is bound.
    virtual void onAttach() {}
    virtual void bindElements() {}
    virtual void exposeScriptObjects() {}
    virtual void onElementClicked() = 0;

    // Binds this host to a loaded document: its elements, its window and the window's events,
    // then the hooks. Called once per host; a null document binds nothing and runs no hook.
    void attachDocument(std::shared_ptr<HtmlDocument> document);

    // Publishes value to the page's script under name (the pages know "mainApp"), created when the
    // page has none. False when the page cannot take it; the caller keeps its own reference.
    bool putScriptProperty(const std::string& name, std::shared_ptr<ScriptObject> value);

    // The handler a host binds to one clickable element: the owner's onElementClicked.
    static void forwardElementClick(HtmlEventSource& owner);

    // Ends the host: tells whoever keeps it, once; the host may be gone when this returns.
    void endHost();
    // What endHost tells (the page window side sets it when it makes the host).
    void setEndHandler(std::function<void()> end) { m_end = std::move(end); }

    const std::shared_ptr<HtmlWindow>& window() const { return m_window; }
    const std::shared_ptr<HtmlDocument>& document() const { return m_document; }

protected:
    // The usual step of bindElements: a sink of this host on the clicks of the element with that
    // id or name, calling forwardElementClick. False when the element cannot be connected (its
    // clicks then never arrive).
    bool bindElementClick(const std::string& name);
    // The same with a handler of the host's own for that element's clicks.
    bool bindElementClick(const std::string& name, HtmlElementSink::Handler handler);

    // Set at construction; a host that clears it outlives its page until its owner drops it.
    bool deleteOnUnload = true;

private:
    std::shared_ptr<HtmlWindow> m_window;
    std::shared_ptr<HtmlDocument> m_document;
    std::function<void()> m_end;
};
