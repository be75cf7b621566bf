/*
 * Plays a page host that writes each hook it receives to a shared record, so that tests can check
 * order and content after the host is gone. Attaching binds the click and finds the input; each
 * click then reads that input's text, and script calls arrive through the published object.
 */
#include "online/pages/TestPageHost.h"

namespace testsupport {

class TestPageHost::MainApp final : public ScriptObject {
public:
    explicit MainApp(std::shared_ptr<PageHostRecord> record) : m_record(std::move(record)) {}
    void call(const std::string& method, const std::string& argument) override {
        m_record->mainAppCalls.push_back(method + ":" + argument);
    }

private:
    std::shared_ptr<PageHostRecord> m_record;
};

TestPageHost::TestPageHost(std::shared_ptr<PageHostRecord> record)
    : m_record(std::move(record)), m_number(++m_record->made),
      m_mainApp(std::make_shared<MainApp>(m_record)) {}

TestPageHost::~TestPageHost() {
    ++m_record->ended;
}

void TestPageHost::note(const std::string& hook) {
    m_record->hooks.push_back(std::to_string(m_number) + ":" + hook);
}

void TestPageHost::onUnload() {
    note("onUnload");
    // Noted first, because the base call can end and destroy this host.
    HtmlPageEventHost::onUnload();
}

void TestPageHost::bindElements() {
    note("bindElements");
    m_bound = bindElementClick(m_record->clickedElement);
    findElement(m_radioRes, m_record->readElement, 0);
}

void TestPageHost::exposeScriptObjects() {
    note("exposeScriptObjects");
    if (m_record->exposeMainApp) {
        putScriptProperty("mainApp", m_mainApp);
    }
}

void TestPageHost::onElementClicked() {
    note("onElementClicked");
    char text[HtmlInputElementRef::maxText + 1];
    m_radioRes.getText(text, HtmlInputElementRef::maxText);
    m_record->clickTexts.emplace_back(text);
    if (m_record->onClick) {
        // A copy, because the callback may destroy this host and with it the host's hold on the
        // record that owns the original.
        const auto onClick = m_record->onClick;
        onClick(*this);
    }
}

std::vector<std::string> hooksOf(const PageHostRecord& record, int number) {
    std::vector<std::string> hooks;
    // The colon keeps host 1 from matching the entries of host 10.
    const std::string prefix = std::to_string(number) + ":";
    for (const auto& hook : record.hooks) {
        if (hook.starts_with(prefix)) {
            hooks.push_back(hook.substr(prefix.size()));
        }
    }
    return hooks;
}

} // namespace testsupport
