// Sinks and their owners: where an event goes with and without a handler table, connecting, and
// disconnecting when the owner goes.

#include "online/pages/HtmlDocument.h"
#include "online/pages/HtmlElement.h"
#include "online/pages/HtmlElementRef.h"
#include "online/pages/HtmlWindow.h"

#include "support/FakePageWindow.h"

#include <gtest/gtest.h>

namespace {

// An element reference that records what reaches it.
class RecordingRef final : public HtmlElementRef {
public:
    // The list belongs to the test and must outlive the reference, which lets a test read the
    // events after the reference is gone.
    explicit RecordingRef(std::vector<std::string>& seen) : m_seen(seen) {}
    void onEvent(DispId dispid) override { m_seen.push_back("event " + std::to_string(dispid)); }
    // A handler receives only the general event source. The cast holds because the sinks that use
    // this handler belong to a RecordingRef.
    static void clicked(HtmlEventSource& owner) {
        static_cast<RecordingRef&>(owner).m_seen.push_back("handler");
    }

private:
    std::vector<std::string>& m_seen;
};

class HtmlElementSinkTest : public ::testing::Test {
protected:
    testsupport::FakePageWindow page;
    std::shared_ptr<HtmlDocument> document = HtmlDocument::create(page, "http://h/a.htm");
    std::vector<std::string> seen;
};

// Sinks are numbered from 0 in the order they are added. Four events are sent but three are
// recorded: once a sink has a handler table, an event without an entry is dropped and not passed
// on to onEvent.
TEST_F(HtmlElementSinkTest, WithoutATableEveryEventGoesToOnEventWithOneOnlyItsEntries) {
    RecordingRef ref(seen);
    ref.attach(document->item("go", 0));
    const int plain = ref.addElementSink();
    const int table = ref.addElementSink();
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(table, 1);
    ref.sink(table).addHandler(dispid::click, &RecordingRef::clicked);

    ref.sink(plain).invoke(-606); // a mouse move
    ref.sink(table).invoke(-606);
    ref.sink(table).invoke(dispid::click);
    ref.sink(plain).invoke(dispid::click);
    EXPECT_EQ(seen, (std::vector<std::string> {"event -606", "handler", "event -600"}));

    // The first matching entry only.
    ref.sink(table).addHandler(dispid::click, [](HtmlEventSource&) { FAIL() << "second entry ran"; });
    ref.sink(table).invoke(dispid::click);
    EXPECT_EQ(seen.back(), "handler");
}

TEST_F(HtmlElementSinkTest, ConnectingNeedsASourceWithThoseEvents) {
    RecordingRef ref(seen);
    const int sink = ref.addElementSink();
    EXPECT_FALSE(ref.connectSink(sink)) << "no element held yet";
    // An index outside the added sinks is answered with false, below zero as well as above the
    // last.
    EXPECT_FALSE(ref.connectSink(7));
    EXPECT_FALSE(ref.connectSink(-1));
    // The window is a valid source but does not offer the element events, so the sink stays
    // unconnected.
    EXPECT_FALSE(ref.sink(sink).connect(document->parentWindow(), EventInterface::htmlElementEvents));
    EXPECT_FALSE(ref.sink(sink).connected());

    ref.attach(document->item("go", 0));
    ref.attach(nullptr); // changes nothing
    ASSERT_NE(ref.element(), nullptr);
    EXPECT_TRUE(ref.connectSink(sink));
    EXPECT_TRUE(ref.connectSink(sink)) << "already connected";
    // Connecting twice reports success both times yet registers once; a second registration would
    // deliver each click twice.
    EXPECT_EQ(ref.element()->adviseCount(), 1u);
    // Only index 0 and a name exist.
    EXPECT_EQ(document->item("go", 1), nullptr);
    EXPECT_EQ(document->item("", 0), nullptr);
    EXPECT_EQ(document->item("go", 0), ref.element());
}

TEST_F(HtmlElementSinkTest, ClicksReachTheConnectedSinksUntilTheirOwnerGoes) {
    auto first = std::make_unique<RecordingRef>(seen);
    RecordingRef second(seen);
    // The casts give both entries one common pointer type, which the braced list needs.
    for (HtmlElementRef* ref :
         {static_cast<HtmlElementRef*>(first.get()), static_cast<HtmlElementRef*>(&second)}) {
        ref->attach(document->item("go", 0));
        ASSERT_TRUE(ref->connectSink(ref->addElementSink()));
    }
    // Never connected: nothing to undo when its owner goes.
    first->addElementSink();
    // Two references share the element, but the page is asked to bind it only once.
    EXPECT_EQ(page.boundElements(), std::vector<std::string> {"go"});

    document->elementClicked("go", {});
    document->elementClicked("elsewhere", {});
    // One entry per connected sink, and none for the click on another element.
    EXPECT_EQ(seen, (std::vector<std::string> {"event -600", "event -600"}));

    // Taken before the owner goes, so the element can still be asked for its count, which falls
    // from 2 to 1.
    const auto element = first->element();
    first.reset();
    EXPECT_EQ(element->adviseCount(), 1u);
    document->elementClicked("go", {});
    // The third click reaches only the second reference, so two entries become three.
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
