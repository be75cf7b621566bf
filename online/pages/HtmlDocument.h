#pragma once
// One document loaded in a page window, as the page binding sees it: its script window, its
// elements by id or name, and the hidden inputs of the click being handled. Tells the page window
// which elements to report and whether the page gets "mainApp". Detached when the document is
// replaced or its window goes: from then on nothing reaches the page window through it.

#include "platform/web/PageWindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HtmlElement;
class HtmlWindow;

class HtmlDocument : public std::enable_shared_from_this<HtmlDocument> {
public:
    static std::shared_ptr<HtmlDocument> create(platform::web::PageWindow& page, std::string url);

    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;
    ~HtmlDocument();

    const std::string& url() const { return m_url; }
    // The document's script window.
    const std::shared_ptr<HtmlWindow>& parentWindow() const { return m_window; }
    // The element of that id or name (id first, then the first of that name; the page resolves it
    // when it reports a click). Only index 0 exists and an empty name is none: null for those.
    std::shared_ptr<HtmlElement> item(const std::string& name, std::int16_t index);
    // The hidden inputs that came with the click being handled (the last click's afterwards).
    const platform::web::HiddenInputs& clickInputs() const { return m_clickInputs; }

    // What the page reports, delivered to the connected sinks.
    void windowEvent(platform::web::WindowEvent event);
    void elementClicked(const std::string& element, const platform::web::HiddenInputs& inputs);
    void scriptObjectCall(const std::string& method, const std::string& argument);

    // Tells the page window the elements whose clicks a sink waits for and whether "mainApp" is
    // published; called whenever that changes.
    void publish();
    // Runs a statement in the page while this document is attached.
    void runScript(const std::string& statement);
    void detach() { m_page = nullptr; }
    bool attached() const { return m_page != nullptr; }

private:
    HtmlDocument(platform::web::PageWindow& page, std::string url);

    platform::web::PageWindow* m_page; // null once detached
    std::string m_url;
    std::shared_ptr<HtmlWindow> m_window;
    std::map<std::string, std::shared_ptr<HtmlElement>> m_elements;
    platform::web::HiddenInputs m_clickInputs;
    std::optional<std::vector<std::string>> m_publishedElements;
    std::optional<bool> m_publishedMainApp;
};
