#pragma once
// One page window on real WebKit in a frame of its own, as the site's page tests drive it: it
// counts completed documents, records the clicks of the bound elements, and reads values of the
// page back through mainApp.SetMessage.

#include "platform/web/PageWindow.h"

#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedPage {
public:
    // The frame's outer size, then the page's; clicks of the elements named are reported.
    ScriptedPage(const wxSize& frameSize, const wxSize& pageSize, const std::vector<std::string>& elements) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), frameSize);
        page = platform::web::createPageWindow(m_frame, wxID_ANY, wxPoint(0, 0), pageSize, "page");
        m_events->documentComplete = [this](const std::string&) { ++m_loads; };
        m_events->mainAppCall = [this](const std::string&, const std::string& argument) {
            m_answer = argument;
        };
        m_events->elementClicked = [this](const std::string& element,
                                          const platform::web::HiddenInputs& inputs) {
            clicked = element;
            clickInputs = inputs;
        };
        page->setEvents(m_events);
        page->exposeMainApp(true);
        page->bindElements(elements);
    }
    ScriptedPage(const ScriptedPage&) = delete;
    ScriptedPage& operator=(const ScriptedPage&) = delete;
    ~ScriptedPage() {
        page.reset();
        m_frame->Destroy();
        pumpEvents();
    }

    wxFrame& frame() const { return *m_frame; }

    // Goes to address and waits for its document; false when it never completed.
    bool open(const std::string& address) {
        const int loads = m_loads;
        page->navigate(address, false);
        return waitUntilPumping([&] { return m_loads > loads; });
    }

    // The value of a script expression in the page.
    std::string evaluate(const std::string& expression) {
        m_answer = "\x01";
        page->runScript("mainApp.SetMessage(String(" + expression + "))");
        EXPECT_TRUE(waitUntilPumping([this] { return m_answer != "\x01"; })) << expression;
        return m_answer;
    }

    std::unique_ptr<platform::web::PageWindow> page;
    std::string clicked;
    platform::web::HiddenInputs clickInputs;

private:
    wxFrame* m_frame;
    std::shared_ptr<platform::web::PageEvents> m_events = std::make_shared<platform::web::PageEvents>();
    int m_loads {0};
    std::string m_answer;
};

} // namespace testsupport
