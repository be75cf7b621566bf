#pragma once
// A page window without a browser, for unit tests of the modules that show pages: records what
// was asked of it and plays navigations, clicks, window events and mainApp calls to the owner.

#include "platform/web/PageWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class FakePageWindow final : public platform::web::PageWindow {
public:
    struct Request {
        std::string address;
        bool noHistory = false;
        std::string url; // what pageUrlFor gives for address
    };

    wxWindow* window() override { return nullptr; }
    void navigate(const std::string& address, bool noHistory) override;
    void goBack() override { ++m_backs; }
    void runScript(const std::string& statement) override { m_scripts.push_back(statement); }
    void post(std::function<void()> continuation) override;
    void setEvents(std::weak_ptr<const platform::web::PageEvents> events) override {
        m_events = std::move(events);
    }
    void bindElements(const std::vector<std::string>& elements) override { m_elements = elements; }
    void exposeMainApp(bool expose) override { m_mainAppExposed = expose; }
    std::string currentUrl() const override { return m_currentUrl; }

    // The main frame going to url: before-navigate, and when allowed navigate-complete and
    // document-complete (currentUrl becomes url). Returns the owner's decision.
    platform::web::NavigationDecision playNavigation(const std::string& url);
    // A click on element with these hidden inputs; reported (and true) only when it is bound.
    bool playClick(const std::string& element, const platform::web::HiddenInputs& inputs = {});
    void playWindowEvent(platform::web::WindowEvent event);
    // mainApp.<method>(argument) from the page; reported (and true) only while mainApp is exposed.
    bool playMainAppCall(const std::string& method, const std::string& argument);
    // Runs the continuations posted so far, and those they post, in order; returns how many ran.
    std::size_t runPosted();

    const std::vector<Request>& requests() const { return m_requests; }
    const std::vector<std::string>& scripts() const { return m_scripts; }
    const std::vector<std::string>& boundElements() const { return m_elements; }
    bool mainAppExposed() const { return m_mainAppExposed; }
    std::size_t postedCount() const { return m_posted.size(); }
    int backs() const { return m_backs; }

private:
    std::shared_ptr<const platform::web::PageEvents> events() const { return m_events.lock(); }

    std::weak_ptr<const platform::web::PageEvents> m_events;
    std::vector<Request> m_requests;
    std::vector<std::string> m_scripts;
    std::vector<std::string> m_elements;
    bool m_mainAppExposed = false;
    std::string m_currentUrl;
    std::vector<std::function<void()>> m_posted;
    int m_backs = 0;
};

} // namespace testsupport
