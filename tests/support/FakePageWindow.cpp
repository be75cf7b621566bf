/*
 * Stores what the code under test asks of a page window and lets a test play the browser's part.
 * navigate only records the request; nothing reaches the owner until the test calls playNavigation
 * or another play method. The hooks are held weakly and locked anew for each call, so an owner may
 * replace or drop them inside a hook. Posted continuations wait for runPosted.
 */
#include "support/FakePageWindow.h"

#include <algorithm>

namespace testsupport {

using platform::web::NavigationDecision;

void FakePageWindow::navigate(const std::string& address, bool noHistory) {
    m_requests.push_back({address, noHistory, platform::web::pageUrlFor(address)});
}

void FakePageWindow::post(std::function<void()> continuation) {
    if (continuation) {
        m_posted.push_back(std::move(continuation));
    }
}

NavigationDecision FakePageWindow::playNavigation(const std::string& url) {
    auto decision = NavigationDecision::allow;
    if (const auto receiver = events(); receiver && receiver->beforeNavigate) {
        decision = receiver->beforeNavigate(url);
    }
    if (decision == NavigationDecision::cancel) {
        return decision;
    }
    // Set before the two reports, so an owner that asks for currentUrl inside them already gets
    // the new address.
    m_currentUrl = url;
    if (const auto receiver = events(); receiver && receiver->navigateComplete) {
        receiver->navigateComplete(url);
    }
    if (const auto receiver = events(); receiver && receiver->documentComplete) {
        receiver->documentComplete(url);
    }
    return decision;
}

bool FakePageWindow::playClick(const std::string& element, const platform::web::HiddenInputs& inputs) {
    if (std::find(m_elements.begin(), m_elements.end(), element) == m_elements.end()) {
        return false;
    }
    if (const auto receiver = events(); receiver && receiver->elementClicked) {
        receiver->elementClicked(element, inputs);
    }
    return true;
}

void FakePageWindow::playWindowEvent(platform::web::WindowEvent event) {
    if (const auto receiver = events(); receiver && receiver->windowEvent) {
        receiver->windowEvent(event);
    }
}

bool FakePageWindow::playMainAppCall(const std::string& method, const std::string& argument) {
    if (!m_mainAppExposed) {
        return false;
    }
    if (const auto receiver = events(); receiver && receiver->mainAppCall) {
        receiver->mainAppCall(method, argument);
    }
    return true;
}

std::size_t FakePageWindow::runPosted() {
    std::size_t ran = 0;
    while (!m_posted.empty()) {
        // Taken out of the list before it is called, because it may post again and so make the
        // vector move its elements.
        auto continuation = std::move(m_posted.front());
        m_posted.erase(m_posted.begin());
        continuation();
        ++ran;
    }
    return ran;
}

} // namespace testsupport
