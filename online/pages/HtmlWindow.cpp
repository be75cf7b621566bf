#include "online/pages/HtmlWindow.h"

#include "online/pages/HtmlDocument.h"
#include "online/pages/ScriptObject.h"

namespace {
constexpr const char* mainAppName = "mainApp";
}

bool HtmlWindow::putProperty(const std::string& name, std::shared_ptr<ScriptObject> value) {
    const auto document = m_document.lock();
    if (name != mainAppName || !value || !document || !document->attached()) {
        return false;
    }
    m_mainApp = std::move(value);
    document->publish();
    return true;
}

void HtmlWindow::callMainApp(const std::string& method, const std::string& argument) const {
    // A call may replace the property or end the page's host: the object lives through it.
    if (const auto object = m_mainApp) {
        object->call(method, argument);
    }
}

void HtmlWindow::execScript(const std::string& statement) const {
    if (const auto document = m_document.lock()) {
        document->runScript(statement);
    }
}
