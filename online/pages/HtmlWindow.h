#pragma once
// The script window of a loaded document: the source of the window's events and the holder of
// the properties the program publishes to the page's script.

#include "online/pages/HtmlConnectable.h"

#include <memory>
#include <string>

class HtmlDocument;
class ScriptObject;

class HtmlWindow final : public HtmlConnectable {
public:
    explicit HtmlWindow(std::weak_ptr<HtmlDocument> document) : m_document(std::move(document)) {}

    // Publishes value to the page's script under name, created when the page has no such
    // property. Our pages' bridge carries one property, "mainApp": false for any other name, a
    // null value or a document no longer shown.
    bool putProperty(const std::string& name, std::shared_ptr<ScriptObject> value);
    bool hasMainApp() const { return m_mainApp != nullptr; }
    void callMainApp(const std::string& method, const std::string& argument) const;

    // Runs a statement in the page (nothing when the document is no longer shown).
    void execScript(const std::string& statement) const;

    void fireEvent(DispId dispid) { fire({EventInterface::htmlWindowEvents}, dispid); }

private:
    bool offers(EventInterface kind) const override { return kind == EventInterface::htmlWindowEvents; }

    std::weak_ptr<HtmlDocument> m_document;
    std::shared_ptr<ScriptObject> m_mainApp;
};
