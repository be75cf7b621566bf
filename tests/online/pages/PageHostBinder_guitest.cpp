// The page binding on real WebKit under the virtual display: a host for each document, the
// click on the page's hidden button with the hidden input it reads, "mainApp" that the page never
// declared, and the host ending once at unload.

#include "online/pages/HtmlWindow.h"
#include "online/pages/PageHostBinder.h"

#include "online/pages/TestPageHost.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <filesystem>

using testsupport::hooksOf;
using testsupport::PageHostRecord;
using testsupport::TestPageHost;
using testsupport::waitUntilPumping;

namespace {

const std::filesystem::path fixtures = DEDU_TEST_FIXTURES;
const std::string storePage = "file://" + (fixtures / "store.htm").string();

// Handles what is pending now, so that an event that should not come has had its chance.
void drainEvents() {
    for (int round = 0; round < 3; ++round) {
        bool ran = false;
        wxTheApp->CallAfter([&ran] { ran = true; });
        ASSERT_TRUE(waitUntilPumping([&ran] { return ran; }));
    }
}

std::size_t countOf(const std::vector<std::string>& hooks, const std::string& hook) {
    return static_cast<std::size_t>(std::count(hooks.begin(), hooks.end(), hook));
}

TEST(PageHostBinderOnWebKit, ClickMainAppAndUnloadOnARealPage) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "binding", wxPoint(0, 0), wxSize(640, 480));
    auto page =
        platform::web::createPageWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(640, 480), "store");
    ASSERT_NE(page, nullptr) << platform::web::pageWindowsUnavailable();
    frame->Show();
    auto record = std::make_shared<PageHostRecord>();
    {
        PageHostBinder binder(*page, [record] { return std::make_unique<TestPageHost>(record); });

        page->navigate(storePage, false);
        ASSERT_TRUE(waitUntilPumping([&] { return binder.currentHost() != nullptr; }));
        drainEvents();
        // The load itself calls no hook: only the three of the attach.
        const std::vector<std::string> attachHooks {"onAttach", "exposeScriptObjects", "bindElements"};
        EXPECT_EQ(hooksOf(*record, 1), attachHooks);

        // "mainApp" is there for the page's script although the page never declared it.
        auto window = binder.currentHost()->window();
        window->execScript("document.getElementById('radioRes').value = mainAppAtLoad + ' ' + typeof mainApp;"
                           "mainApp.SetMessage('stored \\u05d4');"
                           "document.getElementById('other').click();"
                           "document.getElementById('hiddenButton').click()");
        ASSERT_TRUE(waitUntilPumping([&] { return !record->clickTexts.empty(); }));
        EXPECT_EQ(record->clickTexts[0], "undefined object");
        ASSERT_TRUE(waitUntilPumping([&] { return !record->mainAppCalls.empty(); }));
        EXPECT_EQ(record->mainAppCalls[0], "SetMessage:stored \xD7\x94");

        // A 1,200-character value: 999 bytes reach the host.
        window->execScript("document.getElementById('radioRes').value = 'x'.repeat(1200);"
                           "document.getElementById('hiddenButton').click()");
        ASSERT_TRUE(waitUntilPumping([&] { return record->clickTexts.size() == 2; }));
        EXPECT_EQ(record->clickTexts[1], std::string(999, 'x'));
        drainEvents();
        EXPECT_EQ(countOf(hooksOf(*record, 1), "onElementClicked"), 2u) << "the other button binds nothing";

        // The next page: the first host ends once at its unload, a fresh one takes the new document.
        std::weak_ptr<HtmlPageEventHost> first = binder.currentHost();
        page->navigate(storePage + "?again", false);
        ASSERT_TRUE(waitUntilPumping([&] { return record->made == 2 && binder.currentHost() != nullptr; }));
        drainEvents();
        EXPECT_TRUE(first.expired());
        EXPECT_EQ(record->ended, 1);
        EXPECT_EQ(
            hooksOf(*record, 1),
            (std::vector<std::string> {"onAttach", "exposeScriptObjects", "bindElements", "onElementClicked",
                                       "onElementClicked", "onBeforeUnload", "onUnload"}));
        EXPECT_EQ(countOf(hooksOf(*record, 2), "onUnload"), 0u)
            << "the old page's unload is not the new host's";
        ASSERT_NE(binder.currentHost(), nullptr);
        binder.currentHost()->window()->execScript("document.getElementById('hiddenButton').click()");
        ASSERT_TRUE(waitUntilPumping([&] { return record->clickTexts.size() == 3; }));
        EXPECT_EQ(record->clickTexts[2], "Kiwi");
    }
    EXPECT_EQ(record->ended, 2);
    page.reset();
    frame->Destroy();
    testsupport::pumpEvents();
}

} // namespace
