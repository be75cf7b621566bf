// The page binding on a page window without a browser: the hooks a page's events reach, the
// host's life from document to unload, clicks with their hidden inputs, and "mainApp".

#include "online/pages/HtmlDocument.h"
#include "online/pages/HtmlElement.h"
#include "online/pages/HtmlWindow.h"
#include "online/pages/PageHostBinder.h"

#include "online/pages/TestPageHost.h"
#include "support/FakePageWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using platform::web::HiddenInputs;
using platform::web::NavigationDecision;
using platform::web::WindowEvent;
using testsupport::FakePageWindow;
using testsupport::hooksOf;
using testsupport::PageHostRecord;
using testsupport::TestPageHost;

namespace {

// The hooks one attach produces, in call order. Tests compare a host's whole record with this
// list, so an extra hook fails them just as a missing one does.
const std::vector<std::string> attachHooks {"onAttach", "exposeScriptObjects", "bindElements"};

// Member order matters here. The binder's initialiser calls factory(), which copies the record
// pointer, so the record has to exist by then. Declared last, the binder is also destroyed first,
// while the page window it was given is still alive.
class PageBindingTest : public ::testing::Test {
protected:
    // The lambda holds its own share of the record, so hosts made later can write to it however
    // long they live.
    PageHostBinder::HostFactory factory() {
        return [record = record] { return std::make_unique<TestPageHost>(record); };
    }
    // Null both when there is no host and when the host is of another type. The raw pointer keeps
    // nothing alive, so it must not be used after an event that can end the host.
    TestPageHost* current() const { return dynamic_cast<TestPageHost*>(binder.currentHost().get()); }

    FakePageWindow page;
    std::shared_ptr<PageHostRecord> record = std::make_shared<PageHostRecord>();
    PageHostBinder binder {page, factory()};
};

TEST_F(PageBindingTest, ADocumentGetsAHostThatAttachesInOrder) {
    EXPECT_EQ(binder.currentHost(), nullptr);
    page.playNavigation("http://127.0.0.1:9/factory.asp");
    ASSERT_NE(current(), nullptr);
    // Hosts are numbered from 1 as they are made, so 1 is the first host of this test's record.
    EXPECT_EQ(hooksOf(*record, 1), attachHooks);
    EXPECT_TRUE(current()->bound());
    // Script objects and bound elements reach the page window: only the element a sink waits for.
    EXPECT_EQ(page.boundElements(), std::vector<std::string> {"hiddenButton"});
    EXPECT_TRUE(page.mainAppExposed());
    EXPECT_EQ(current()->document()->url(), "http://127.0.0.1:9/factory.asp");
}

TEST_F(PageBindingTest, WindowEventsReachTheirHooks) {
    struct Case {
        WindowEvent event;
        DispId dispid;
        const char* hook;
    };
    const Case cases[] = {
        {WindowEvent::unload, 1008, "onUnload"},
        {WindowEvent::focus, 0x80010001L, "onFocus"},
        {WindowEvent::blur, 0x80010000L, "onBlur"},
        {WindowEvent::error, 1002, "onError"},
        {WindowEvent::resize, 1016, "onResize"},
        {WindowEvent::scroll, 1014, "onScroll"},
        {WindowEvent::beforeUnload, 1017, "onBeforeUnload"},
        {WindowEvent::help, 0x8001000AL, "onHelp"},
    };
    for (const auto& c : cases) {
        // The enum value itself has to be the dispatch number, so renumbering an event fails here
        // even if its hook still runs.
        EXPECT_EQ(static_cast<DispId>(c.event), c.dispid) << c.hook;
        // A fresh document for each case: the unload case ends its host, and without a new one the
        // following event would reach nothing.
        page.playNavigation("http://127.0.0.1:9/page.htm");
        // The constructor raises the count and takes the result as its number, so the count is
        // also the newest host's number.
        const int number = record->made;
        page.playWindowEvent(c.event);
        auto expected = attachHooks;
        expected.push_back(c.hook);
        EXPECT_EQ(hooksOf(*record, number), expected) << c.hook;
    }

    // The same numbers straight into the dispatch; the load and any other number reach nothing.
    page.playNavigation("http://127.0.0.1:9/page.htm");
    // Holding the shared pointer keeps the host alive while the numbers are sent to it directly,
    // past the page window.
    auto host = binder.currentHost();
    const int number = record->made;
    for (const DispId ignored : {dispid::onLoad, dispid::click, DispId {0}, DispId {1001}, DispId {-1}}) {
        host->onEvent(ignored);
    }
    EXPECT_EQ(hooksOf(*record, number), attachHooks);
    host->onEvent(dispid::onHelp);
    EXPECT_EQ(hooksOf(*record, number).back(), "onHelp");
}

TEST_F(PageBindingTest, UnloadEndsTheHostOnceAndTheNextDocumentMakesAFreshOne) {
    page.playNavigation("http://127.0.0.1:9/a.htm");
    // A weak pointer, because a shared one held by the test would itself keep the host alive and
    // expired() could not become true.
    std::weak_ptr<HtmlPageEventHost> first = binder.currentHost();
    page.playWindowEvent(WindowEvent::unload);
    // The count rises in the destructor, so 1 here means the host was already destroyed when the
    // event call returned, not merely marked as ended.
    EXPECT_EQ(record->ended, 1);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(binder.currentHost(), nullptr) << "a host that is gone is never handed out";

    // Late events of the page that went reach no host, and end nothing more.
    page.playWindowEvent(WindowEvent::unload);
    // The click still returns true because the element stays bound in the page window. That no
    // host received it shows only in the empty list of texts.
    EXPECT_TRUE(page.playClick("hiddenButton", {{"radioRes", "late"}}));
    EXPECT_TRUE(record->clickTexts.empty());
    EXPECT_EQ(record->ended, 1);
    EXPECT_EQ(hooksOf(*record, 1).back(), "onUnload");
    EXPECT_EQ(std::count(record->hooks.begin(), record->hooks.end(), "1:onUnload"), 1);

    page.playNavigation("http://127.0.0.1:9/b.htm");
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->number(), 2);
    EXPECT_EQ(hooksOf(*record, 2), attachHooks);
    EXPECT_TRUE(page.playClick("hiddenButton", {{"radioRes", "Kiwi"}}));
    EXPECT_EQ(record->clickTexts, std::vector<std::string> {"Kiwi"});
}

TEST_F(PageBindingTest, AHostWhosePageNeverUnloadsGoesWithTheNextDocument) {
    // The bound element is missing and the page sends no unload: the host waits for nothing.
    record->clickedElement = "";
    page.playNavigation("http://127.0.0.1:9/a.htm");
    ASSERT_NE(current(), nullptr);
    EXPECT_FALSE(current()->bound());
    EXPECT_TRUE(page.boundElements().empty());
    EXPECT_FALSE(page.playClick("hiddenButton"));
    EXPECT_EQ(std::count(record->hooks.begin(), record->hooks.end(), "1:onElementClicked"), 0);

    std::weak_ptr<HtmlPageEventHost> first = binder.currentHost();
    // No unload was played for the first page, so the navigation alone has to release the old
    // host. The new one then carries number 2.
    page.playNavigation("http://127.0.0.1:9/b.htm");
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(record->ended, 1);
    EXPECT_EQ(current()->number(), 2);
}

TEST_F(PageBindingTest, AClickReadsTheHiddenInputItCameWith) {
    page.playNavigation("http://127.0.0.1:9/factory.asp");
    struct Case {
        const char* name;
        HiddenInputs inputs;
        std::string text;
    };
    const std::string longText(1200, 'x');
    const std::string hebrew = "\xD7\x94"; // two bytes each
    std::string hebrewLong;
    for (int i = 0; i < 600; ++i) {
        hebrewLong += hebrew;
    }
    // The limit is 999 bytes, so 1,200 letters come back as 999. In the two-byte case the "y"
    // takes one byte and leaves 998, which is 499 whole letters, so the cut falls between two
    // characters. An input that is empty and one that is not on the page both give the empty text.
    const Case cases[] = {
        {"short", {{"radioRes", "Kiwi 12"}}, "Kiwi 12"},
        {"empty", {{"radioRes", ""}}, ""},
        {"1,200 characters", {{"radioRes", longText}}, std::string(999, 'x')},
        {"no character cut in two", {{"radioRes", "y" + hebrewLong}}, "y" + hebrewLong.substr(0, 998)},
        {"not on the page", {{"other", "v"}}, ""},
        {"exactly the maximum", {{"radioRes", std::string(999, 'z')}}, std::string(999, 'z')},
    };
    for (const auto& c : cases) {
        // All the cases use the one host attached above, so each click must read its own inputs
        // and not keep the text of the click before.
        ASSERT_TRUE(page.playClick("hiddenButton", c.inputs)) << c.name;
        ASSERT_FALSE(record->clickTexts.empty()) << c.name;
        EXPECT_EQ(record->clickTexts.back(), c.text) << c.name;
    }
    EXPECT_EQ(record->clickTexts.size(), std::size(cases)) << "one onElementClicked per click";
    // A click on an element no sink waits for reaches nothing.
    page.bindElements({"hiddenButton", "stranger"});
    EXPECT_TRUE(page.playClick("stranger", {{"radioRes", "no"}}));
    EXPECT_EQ(record->clickTexts.size(), std::size(cases));
}

TEST_F(PageBindingTest, GetTextWritesNoMoreThanItsBuffer) {
    page.playNavigation("http://127.0.0.1:9/factory.asp");
    auto document = binder.currentHost()->document();
    HtmlInputElementRef input;
    char unattached[4] = {'a', 'b', 'c', 'd'};
    input.getText(unattached, 3);
    EXPECT_STREQ(unattached, "") << "no element: the empty text";

    // Attached before the click that brings the value: the reference reads the input's present
    // value at each getText, not a copy taken here.
    input.attach(document->item("radioRes", 0));
    page.playClick("hiddenButton", {{"radioRes", std::string(1200, 'x')}});

    // Guard bytes after the 1000 the hosts give: getText stops at buffer[999].
    std::vector<char> buffer(1000 + 16, '#');
    // The length leaves out the terminator, so 999 needs a buffer of 1,000 bytes.
    input.getText(buffer.data(), 999);
    EXPECT_EQ(std::strlen(buffer.data()), 999u);
    EXPECT_EQ(std::string(buffer.begin() + 1000, buffer.end()), std::string(16, '#'));

    std::vector<char> whole(1201, '#');
    // A length of -1 sets no limit. The caller must then have room for the whole value and its
    // terminator, here 1,200 + 1 bytes.
    input.getText(whole.data(), -1);
    EXPECT_EQ(std::string(whole.data()), std::string(1200, 'x'));

    char small[6] = {'#', '#', '#', '#', '#', '#'};
    // Five characters and the terminator fill the six bytes exactly.
    input.getText(small, 5);
    EXPECT_STREQ(small, "xxxxx");
    // Even a length of 0 writes the terminator to the first byte, so the buffer may not be empty.
    input.getText(small, 0);
    EXPECT_STREQ(small, "");
}

TEST_F(PageBindingTest, MainAppReachesTheHostsObject) {
    page.playNavigation("http://127.0.0.1:9/factory.asp");
    EXPECT_TRUE(page.mainAppExposed());
    EXPECT_TRUE(page.playMainAppCall("SetMessage", "store:1-7"));
    // The record joins method and argument with a colon; the second colon belongs to the argument
    // and must arrive unchanged.
    EXPECT_EQ(record->mainAppCalls, std::vector<std::string> {"SetMessage:store:1-7"});

    // Only the name the pages know; nothing once the document is no longer shown.
    auto host = binder.currentHost();
    struct Quiet final : ScriptObject {
        void call(const std::string&, const std::string&) override {}
    };
    EXPECT_FALSE(host->putScriptProperty("otherApp", std::make_shared<Quiet>()));
    EXPECT_FALSE(host->putScriptProperty("mainApp", nullptr));
    // The host has already published its own object under this name, so this also shows that
    // publishing again is accepted. It comes before the detach, so that the refusal below can only
    // be due to the document.
    EXPECT_TRUE(host->putScriptProperty("mainApp", std::make_shared<Quiet>()));
    host->document()->detach();
    EXPECT_FALSE(host->putScriptProperty("mainApp", std::make_shared<Quiet>()));

    // A host that publishes nothing takes "mainApp" away from its page (the lobby's).
    record->exposeMainApp = false;
    page.playNavigation("http://127.0.0.1:9/loadGame.htm");
    EXPECT_FALSE(page.mainAppExposed());
    EXPECT_FALSE(page.playMainAppCall("SetMessage", "x"));
}

TEST_F(PageBindingTest, AHostMayEndItselfInsideItsClick) {
    // The text is recorded before this callback runs, which is why "bye" is in the record although
    // the host ends during the same click.
    record->onClick = [](HtmlPageEventHost& host) { host.endHost(); };
    page.playNavigation("http://127.0.0.1:9/factory.asp");
    page.playClick("hiddenButton", {{"radioRes", "bye"}});
    EXPECT_EQ(record->ended, 1);
    EXPECT_EQ(binder.currentHost(), nullptr);
    // The callback is still set, so a click that reached any host would add a text and could end a
    // host a second time. Both counts below would show it.
    page.playClick("hiddenButton", {{"radioRes", "again"}});
    page.playWindowEvent(WindowEvent::unload);
    EXPECT_EQ(record->clickTexts, std::vector<std::string> {"bye"});
    EXPECT_EQ(record->ended, 1);
}

// Without the binder's keeping: a host deleted at once inside its own unload or click. Under the
// sanitizers this shows any use of the sink, the host or the event's source after the call.
TEST_F(PageBindingTest, AHostDeletedInsideItsOwnEventIsNotTouchedAfter) {
    for (const bool byClick : {false, true}) {
        auto document = HtmlDocument::create(page, "http://127.0.0.1:9/a.htm");
        auto host = std::make_unique<TestPageHost>(record);
        // Destroys the host as soon as it reports its end, while the event that caused it is still
        // being handed out by the document.
        host->setEndHandler([&host] { host.reset(); });
        if (byClick) {
            record->onClick = [](HtmlPageEventHost& self) { self.endHost(); };
        }
        host->attachDocument(document);
        // A second host on the same document, connected after: still reached, as the first is gone.
        TestPageHost other(record);
        other.attachDocument(document);
        // Compared as a difference, because the second round starts with the hosts that were
        // destroyed in the first already counted.
        const int ended = record->ended;
        if (byClick) {
            document->elementClicked("hiddenButton", {{"radioRes", "x"}});
        } else {
            document->windowEvent(WindowEvent::unload);
        }
        EXPECT_EQ(host, nullptr);
        EXPECT_EQ(record->ended, ended + 1);
        EXPECT_EQ(hooksOf(*record, other.number()).back(), byClick ? "onElementClicked" : "onUnload");
        // Cleared because the record belongs to the fixture and lives on after this round.
        record->onClick = nullptr;
    }
}

TEST_F(PageBindingTest, TheOwnersOwnHooksStillArrive) {
    // A second window with a binder of its own. The fixture's page is never navigated here, so the
    // host made for this window gets number 1.
    FakePageWindow other;
    std::vector<std::string> seen;
    // The owner's hooks are written before the binder that takes them exists, so they reach it
    // through this pointer. It has to be set before the first navigation.
    const PageHostBinder* watched = nullptr;
    platform::web::PageEvents owner;
    owner.beforeNavigate = [&](const std::string& url) {
        seen.push_back("before " + url);
        return url.find("no") != std::string::npos ? NavigationDecision::cancel : NavigationDecision::allow;
    };
    owner.documentComplete = [&](const std::string& url) {
        // After the new host is attached, so the window can use it at once.
        const auto host = dynamic_cast<TestPageHost*>(watched->currentHost().get());
        seen.push_back("loaded " + url + (host ? " host " + std::to_string(host->number()) : " no host"));
    };
    owner.elementClicked = [&](const std::string& element, const HiddenInputs&) {
        seen.push_back("click " + element);
    };
    const PageHostBinder binder(other, factory(), owner);
    watched = &binder;
    // The owner's answer must come back through the binder. A cancelled navigation loads nothing
    // and makes no host, so the next page still gets host 1.
    EXPECT_EQ(other.playNavigation("http://h/no.htm"), NavigationDecision::cancel);
    EXPECT_EQ(other.playNavigation("http://h/yes.htm"), NavigationDecision::allow);
    other.playClick("hiddenButton");
    EXPECT_EQ(seen, (std::vector<std::string> {"before http://h/no.htm", "before http://h/yes.htm",
                                               "loaded http://h/yes.htm host 1", "click hiddenButton"}));
    // The owner saw the click in the list above; the host must have received the same one.
    EXPECT_EQ(hooksOf(*record, 1).back(), "onElementClicked");
}

TEST_F(PageBindingTest, AFactoryWithoutAHostLeavesThePagePlain) {
    page.playNavigation("http://127.0.0.1:9/a.htm");
    ASSERT_FALSE(page.boundElements().empty());
    FakePageWindow plain;
    PageHostBinder none(plain, [] { return nullptr; });
    // Both settings are planted first, so the checks below show that a document without a host
    // clears them, rather than that they were never set.
    plain.bindElements({"left over"});
    plain.exposeMainApp(true);
    plain.playNavigation("http://127.0.0.1:9/a.htm");
    EXPECT_EQ(none.currentHost(), nullptr);
    EXPECT_TRUE(plain.boundElements().empty());
    EXPECT_FALSE(plain.mainAppExposed());
    // With no host these events have nowhere to go; the test only needs them to return normally.
    plain.playWindowEvent(WindowEvent::unload);
    plain.playClick("left over");
}

TEST_F(PageBindingTest, TheBinderGoingTakesItsHostAlong) {
    auto gone = std::make_unique<FakePageWindow>();
    {
        // The binder lives in a smaller scope than the window, so its destructor runs while the
        // window can still send events.
        PageHostBinder shortLived(*gone, factory());
        gone->playNavigation("http://127.0.0.1:9/a.htm");
        EXPECT_EQ(record->made, 1);
    }
    // No unload was played, so the host was destroyed by the binder's own end.
    EXPECT_EQ(record->ended, 1);
    // The page window no longer reports to it.
    gone->playWindowEvent(WindowEvent::unload);
    // If the window still called the old binder, this navigation would run its factory and raise
    // the count to 2.
    gone->playNavigation("http://127.0.0.1:9/b.htm");
    EXPECT_EQ(record->made, 1);
}

} // namespace
