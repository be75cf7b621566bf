#pragma once
// A page host as the factory and exchange windows make theirs: binds the clicks of
// "hiddenButton", reads the hidden input "radioRes" at each click and publishes "mainApp".
// Everything it does goes to a record that outlives it.

#include "online/pages/HtmlInputElementRef.h"
#include "online/pages/HtmlPageEventHost.h"
#include "online/pages/ScriptObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct PageHostRecord {
    std::vector<std::string> hooks; // "<host number>:<hook>"
    std::vector<std::string> clickTexts;
    std::vector<std::string> mainAppCalls;
    int made = 0;
    int ended = 0; // destructors run
    // Run inside onElementClicked, after the text was read (to end the host there, say).
    std::function<void(HtmlPageEventHost&)> onClick;
    std::string clickedElement = "hiddenButton";
    std::string readElement = "radioRes";
    bool exposeMainApp = true;
};

class TestPageHost final : public HtmlPageEventHost {
public:
    explicit TestPageHost(std::shared_ptr<PageHostRecord> record);
    ~TestPageHost() override;

    void onUnload() override;
    void onFocus() override { note("onFocus"); }
    void onBlur() override { note("onBlur"); }
    void onError() override { note("onError"); }
    void onResize() override { note("onResize"); }
    void onScroll() override { note("onScroll"); }
    void onBeforeUnload() override { note("onBeforeUnload"); }
    void onHelp() override { note("onHelp"); }
    void onAttach() override { note("onAttach"); }
    void bindElements() override;
    void exposeScriptObjects() override;
    void onElementClicked() override;

    bool bound() const { return m_bound; }
    int number() const { return m_number; }

private:
    class MainApp;
    void note(const std::string& hook);

    std::shared_ptr<PageHostRecord> m_record;
    int m_number;
    HtmlInputElementRef m_radioRes;
    std::shared_ptr<ScriptObject> m_mainApp;
    bool m_bound = false;
};

// The hooks a record holds for host number, in order.
std::vector<std::string> hooksOf(const PageHostRecord& record, int number);

} // namespace testsupport
