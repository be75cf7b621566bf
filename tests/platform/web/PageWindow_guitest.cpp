// Page windows on real WebKit under the virtual display: navigation hooks, clicks, mainApp,
// local paths, history and the window's lifetime.

#include "platform/web/PageWindow.h"
#include "platform/web/webkit/WebKitFunctions.h"
#include "platform/web/webkit/WebPageWindow.h"

#include "support/TempDir.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include <filesystem>

using namespace platform::web;
using testsupport::waitUntilPumping;

namespace {

const std::filesystem::path fixtures = DEDU_TEST_FIXTURES;

// The path is not percent-encoded, so the result matches a reported URL only while the fixture
// folder's path needs no escaping.
std::string fixtureUrl(const char* name) {
    return "file://" + (fixtures / name).string();
}

// Everything a page window told its owner.
struct Recorder {
    std::vector<std::string> before, navigated, loaded, mainApp;
    std::vector<std::pair<std::string, HiddenInputs>> clicks;
    std::vector<WindowEvent> windowEvents;
    // Optional answer to beforeNavigate; while it is empty, every navigation is allowed.
    std::function<NavigationDecision(const std::string&)> decide;

    // The hooks capture this, and setEvents takes a weak pointer, so the caller has to keep both
    // the recorder and the returned object alive for as long as it wants reports.
    std::shared_ptr<PageEvents> events() {
        auto result = std::make_shared<PageEvents>();
        result->beforeNavigate = [this](const std::string& url) {
            before.push_back(url);
            return decide ? decide(url) : NavigationDecision::allow;
        };
        result->navigateComplete = [this](const std::string& url) { navigated.push_back(url); };
        result->documentComplete = [this](const std::string& url) { loaded.push_back(url); };
        result->elementClicked = [this](const std::string& element, const HiddenInputs& inputs) {
            clicks.emplace_back(element, inputs);
        };
        result->windowEvent = [this](WindowEvent event) { windowEvents.push_back(event); };
        result->mainAppCall = [this](const std::string& method, const std::string& argument) {
            mainApp.push_back(method + ":" + argument);
        };
        return result;
    }
    // One total over every kind of report: if it is the same before and after some steps, no hook
    // has run in between.
    std::size_t reports() const {
        return before.size() + navigated.size() + loaded.size() + mainApp.size() + clicks.size() +
               windowEvents.size();
    }
};

// Handles what is pending now: a continuation posted after it runs once everything before it has.
void drainPosted() {
    bool ran = false;
    wxTheApp->CallAfter([&ran] { ran = true; });
    ASSERT_TRUE(waitUntilPumping([&ran] { return ran; }));
}

// One frame and one page window serve the whole suite, so the loaded document and the history
// carry over from test to test. Tests that depend on a new window create their own.
class PageWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(0, 0), wxSize(640, 480));
        page = createPageWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(640, 480), "page");
        frame->Show();
    }
    static void TearDownTestSuite() {
        // The page object goes first, while its parent frame still exists. Destroying a frame is
        // deferred by wx, so events are pumped afterwards to let it happen.
        page.reset();
        frame->Destroy();
        testsupport::pumpEvents();
    }
    void SetUp() override {
        ASSERT_NE(page->window(), nullptr);
        // Each test has its own recorder, so the shared page is pointed at the new hooks, and the
        // bindings and mainApp left by the previous test are cleared.
        events = recorder.events();
        page->setEvents(events);
        page->bindElements({});
        page->exposeMainApp(false);
    }

    // Goes to address and waits for its document.
    bool load(const std::string& address, bool noHistory = false, PageWindow* window = page.get()) {
        // The count is taken before navigating, so documents loaded earlier cannot satisfy the
        // wait. The result is false when no new document arrives in time.
        const auto loaded = recorder.loaded.size();
        window->navigate(address, noHistory);
        return waitUntilPumping([&] { return recorder.loaded.size() > loaded; });
    }

    static inline wxFrame* frame = nullptr;
    static inline std::unique_ptr<PageWindow> page;
    Recorder recorder;
    // Declared after recorder and therefore destroyed before it: the page's weak pointer expires
    // before the recorder that the hooks write to is gone.
    std::shared_ptr<PageEvents> events;
};

TEST_F(PageWindowTest, ReportsTheMainFramesNavigationWithItsUrl) {
    const std::string url = fixtureUrl("page.htm");
    ASSERT_TRUE(load((fixtures / "page.htm").string()));
    EXPECT_EQ(recorder.before.back(), url);
    // The exact count would show a second report, such as one for a subframe.
    ASSERT_EQ(recorder.navigated.size(), 1u);
    EXPECT_EQ(recorder.navigated.back(), url);
    EXPECT_EQ(recorder.loaded, std::vector {url});
    EXPECT_EQ(page->currentUrl(), url);
}

TEST_F(PageWindowTest, BeforeNavigateCanKeepThePage) {
    ASSERT_TRUE(load(fixtureUrl("page.htm")));
    recorder.decide = [](const std::string& url) {
        return url.find("away.htm") != std::string::npos ? NavigationDecision::cancel
                                                         : NavigationDecision::allow;
    };
    // Asked by the owner and by a link in the page.
    page->navigate(fixtureUrl("away.htm"), false);
    // The first load made one entry in before, the owner's request makes the second and the link's
    // click the third. Waiting for each in turn keeps the two sources apart.
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.before.size() == 2; }));
    page->runScript("document.getElementById('away').click()");
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.before.size() == 3; }));
    EXPECT_EQ(recorder.before[1], fixtureUrl("away.htm"));
    EXPECT_EQ(recorder.before[2], fixtureUrl("away.htm"));

    // The next allowed load is the only one that completes.
    ASSERT_TRUE(load(fixtureUrl("page.htm") + "?again"));
    // The two cancelled navigations appear in before but leave no entry here.
    EXPECT_EQ(recorder.navigated, (std::vector {fixtureUrl("page.htm"), fixtureUrl("page.htm") + "?again"}));
    EXPECT_EQ(page->currentUrl(), fixtureUrl("page.htm") + "?again");
}

TEST_F(PageWindowTest, ABoundElementsClickArrivesOnceWithTheHiddenInputs) {
    page->bindElements({"go"});
    ASSERT_TRUE(load(fixtureUrl("page.htm")));
    // Four statements in a row: a click, a click on an unbound element, a changed hidden input and
    // a second click. The first report must carry T-7 and the second the new value, which shows
    // that the inputs are read at the time of each click.
    page->runScript("document.getElementById('go').click()");
    page->runScript("document.getElementsByName('other')[0].click()");
    page->runScript("document.getElementById('ticket').value = 'second'");
    page->runScript("document.getElementById('go').click()");
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.clicks.size() >= 2; }));
    // A surplus report could still be on its way when the second click arrives; this lets it come
    // in before the exact count is checked.
    drainPosted();
    ASSERT_EQ(recorder.clicks.size(), 2u) << "the unbound element's click gives nothing";
    EXPECT_EQ(recorder.clicks[0].first, "go");
    EXPECT_EQ(recorder.clicks[0].second, (HiddenInputs {{"ticket", "T-7"}, {"who", "Dedu \xC3\xBC"}}));
    EXPECT_EQ(recorder.clicks[1].second.at("ticket"), "second");

    // A new binding holds in the current document at once; an element found by its name.
    page->bindElements({"other"});
    page->runScript("document.getElementsByName('other')[0].click()");
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.clicks.size() == 3; }));
    EXPECT_EQ(recorder.clicks[2].first, "other");
}

TEST_F(PageWindowTest, MainAppIsThereOnlyWhenExposed) {
    page->bindElements({"go"});
    ASSERT_TRUE(load(fixtureUrl("page.htm")));
    // runScript gives no result back, so the type of mainApp is written into a hidden input and
    // travels out with the click.
    page->runScript("document.getElementById('ticket').value = typeof window.mainApp;"
                    "document.getElementById('go').click()");
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.clicks.size() == 1; }));
    EXPECT_EQ(recorder.clicks[0].second.at("ticket"), "undefined");
    EXPECT_TRUE(recorder.mainApp.empty());

    // Exposed: in the current document at once, and in the next one from its start.
    page->exposeMainApp(true);
    page->runScript("mainApp.SetMessage('now \xD7\x94')");
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.mainApp.size() == 1; }));
    EXPECT_EQ(recorder.mainApp[0], "SetMessage:now \xD7\x94");
    // The test runs no script after this load. The fixture itself calls SetMessage with its query
    // string when mainApp is there, which is how the second call comes about.
    ASSERT_TRUE(load(fixtureUrl("page.htm") + "?next=1"));
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.mainApp.size() == 2; }));
    EXPECT_EQ(recorder.mainApp[1], "SetMessage:search:?next=1");

    // Taken back: the next document has none, and calls the page posts on its own are dropped.
    page->exposeMainApp(false);
    ASSERT_TRUE(load(fixtureUrl("page.htm")));
    // This posts straight to the message handler, without the mainApp object. The click that
    // follows also serves as a marker: it is posted later, so once it has arrived the earlier
    // message has had its turn.
    page->runScript("window.webkit.messageHandlers.dedu.postMessage("
                    "JSON.stringify({kind: 'mainApp', method: 'SetMessage', argument: 'forged'}));"
                    "document.getElementById('ticket').value = typeof window.mainApp;"
                    "document.getElementById('go').click()");
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.clicks.size() == 2; }));
    EXPECT_EQ(recorder.clicks[1].second.at("ticket"), "undefined");
    EXPECT_EQ(recorder.mainApp.size(), 2u);
}

TEST_F(PageWindowTest, ALocalPathFindsItsFileAndKeepsTheQuery) {
    const testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "data/qv_site");
    std::filesystem::copy_file(fixtures / "page.htm", folder.path() / "data/qv_site/page.htm");
    page->exposeMainApp(true);
    // The folder on disk is data/qv_site, so the load succeeds only if both the backslashes and
    // the letter case are resolved.
    ASSERT_TRUE(load(folder.path().string() + "/Data\\QV_Site\\Page.HTM?x=1"));
    EXPECT_EQ(recorder.loaded.back(), "file://" + folder.path().string() + "/data/qv_site/page.htm?x=1");
    // The fixture reports the query it sees, so this shows that the query reached the document and
    // not just the URL.
    ASSERT_TRUE(waitUntilPumping([&] { return !recorder.mainApp.empty(); }));
    EXPECT_EQ(recorder.mainApp.back(), "SetMessage:search:?x=1");
}

TEST_F(PageWindowTest, StatementsBeforeTheDocumentRunAfterItInOrder) {
    // The shared page may already hold a document from another test, so a new window is needed to
    // have statements waiting for their first one.
    auto fresh = createPageWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 240), "fresh");
    fresh->setEvents(events);
    fresh->bindElements({"go"});
    fresh->runScript("document.getElementById('ticket').value = 'early'");
    fresh->runScript("document.getElementById('go').click()");
    ASSERT_TRUE(load(fixtureUrl("page.htm"), false, fresh.get()));
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.clicks.size() == 1; }));
    // Had the click run before the assignment, the ticket would still have the fixture's own
    // value.
    EXPECT_EQ(recorder.clicks[0].second.at("ticket"), "early");
}

TEST_F(PageWindowTest, APostedContinuationRunsAfterTheHook) {
    bool inHook = false;
    // Starts as true so that the final check passes only if the continuation ran and stored false.
    bool ranInHook = true;
    bool ran = false;
    recorder.decide = [&](const std::string&) {
        inHook = true;
        // The continuation reads inHook when it runs, not when it is posted. If post called it
        // directly, it would still find true.
        page->post([&] {
            ranInHook = inHook;
            ran = true;
        });
        inHook = false;
        return NavigationDecision::allow;
    };
    ASSERT_TRUE(load(fixtureUrl("page.htm")));
    ASSERT_TRUE(waitUntilPumping([&] { return ran; }));
    EXPECT_FALSE(ranInHook);
}

TEST_F(PageWindowTest, ALoadWithoutHistoryDoesNotStayInTheList) {
    const struct {
        bool noHistory;
        bool canGoBack;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        // A new window for each case, since the shared page brings the history of earlier tests.
        auto fresh = createPageWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 240), "fresh");
        fresh->setEvents(events);
        ASSERT_TRUE(load(fixtureUrl("page.htm"), c.noHistory, fresh.get()));
        ASSERT_TRUE(load(fixtureUrl("away.htm"), c.noHistory, fresh.get()));
        EXPECT_EQ(static_cast<wxWebView*>(fresh->window())->CanGoBack(), c.canGoBack) << c.noHistory;
        EXPECT_EQ(fresh->currentUrl(), fixtureUrl("away.htm"));
    }
}

TEST_F(PageWindowTest, DropsAreRefused) {
    // The concrete class is used here because the test calls its takesDrops.
    const WebPageWindow web(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 240), "web", &pageUrlFor);
    EXPECT_FALSE(web.takesDrops());
    // A bare view takes them: the check above sees the drop site.
    auto* const bare = wxWebView::New(frame, wxID_ANY);
    EXPECT_TRUE(WebKitFunctions::get().takesDrops(bare->GetNativeBackend()));
    bare->Destroy();
}

TEST_F(PageWindowTest, DestroyingTheObjectDestroysTheWindow) {
    auto fresh = createPageWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 240), "fresh");
    const wxWeakRef<wxWindow> window = fresh->window();
    // The reference must be set at first, or the last check would pass without showing anything.
    // It becomes null by itself when the window is destroyed.
    ASSERT_TRUE(window);
    fresh.reset();
    // No events are pumped after the reset, so the window has to be gone at once and not at some
    // later idle time.
    EXPECT_FALSE(window);
}

TEST_F(PageWindowTest, AfterTheParentDestroysTheWindowTheObjectIsInert) {
    auto* const parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(0, 0), wxSize(320, 240));
    auto doomed = createPageWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(320, 240), "doomed");
    parent->Show();
    doomed->setEvents(events);
    doomed->exposeMainApp(true);
    ASSERT_TRUE(load(fixtureUrl("page.htm"), false, doomed.get()));
    // The fixture calls mainApp while it loads. Waiting for that call keeps it from being counted
    // as a late report further down.
    ASSERT_TRUE(waitUntilPumping([&] { return recorder.mainApp.size() == 1; }));
    bool ran = false;
    // This continuation and the script after it are left pending on purpose, so the window goes
    // away with work still outstanding.
    doomed->post([&ran] { ran = true; });
    doomed->runScript("mainApp.SetMessage('late')");

    // Destroy would put off the frame's end until later; delete takes the frame and its child
    // window down immediately.
    delete parent;
    EXPECT_EQ(doomed->window(), nullptr);
    // Taken after the window is gone: none of the calls below may add to it.
    const auto reports = recorder.reports();
    doomed->navigate(fixtureUrl("away.htm"), false);
    doomed->runScript("mainApp.SetMessage('later')");
    doomed->bindElements({"go"});
    doomed->exposeMainApp(false);
    doomed->post([&ran] { ran = true; });
    EXPECT_EQ(doomed->currentUrl(), "");
    // Gives anything still queued the chance to run, so that the checks after it mean something.
    // The flag covers the continuations posted before and after the window's end.
    drainPosted();
    EXPECT_FALSE(ran);
    EXPECT_EQ(recorder.reports(), reports);
    // The window no longer exists here, so the object must not try to destroy it a second time.
    doomed.reset();
}

} // namespace
