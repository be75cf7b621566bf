// Handlers registered per event class: run after the event has gone down the tree, once per
// delivery, and never two for one id.

#include "core/events/CatalogueEvents.h"
#include "core/events/EventTarget.h"
#include "core/events/HubEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class Handling : public EventTarget {
public:
    explicit Handling(std::string name, bool twice = false) : EventTarget(nullptr, std::move(name)) {
        on<&Handling::onLoadDbEv>();
        on<&Handling::onCloseWubEv>();
        if (twice) {
            on<&Handling::onLoadDbEv>();
        }
    }
    void onLoadDbEv(LoadDbEv& /*event*/) { g_log.push_back(name() + " LoadDbEv"); }
    void onCloseWubEv(CloseWubEv& /*event*/) { g_log.push_back(name() + " CloseWubEv"); }
};

// Destroys itself from its own handler, as a closing window may.
class SelfDestroying : public EventTarget {
public:
    SelfDestroying() : EventTarget(nullptr, "SelfDestroying") { on<&SelfDestroying::onLoadDbEv>(); }
    void onLoadDbEv(LoadDbEv& /*event*/) { delete this; }
};

} // namespace

TEST(EventHandlers, EachClassReachesItsOwnHandlerAfterTheChildren) {
    g_log.clear();
    Handling parent("parent");
    Handling child("child");
    parent.addEventTarget(&child);
    LoadDbEv load;
    parent.execEvent(load);
    CloseWubEv update;
    parent.execEvent(update);
    SetClientEv other(0); // no handler: passed on, handled by none
    parent.execEvent(other);
    EXPECT_EQ(g_log, (std::vector<std::string> {"child LoadDbEv", "parent LoadDbEv", "child CloseWubEv",
                                                "parent CloseWubEv"}));
}

TEST(EventHandlers, ASecondHandlerForOneIdIsRefusedWithItsName) {
    try {
        Handling twice("Twice", true);
        FAIL() << "registered twice";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "Twice: a second handler for LoadDbEv (id 6)");
    }
}

TEST(EventHandlers, AHandlerMayDestroyItsOwnTarget) {
    auto* target = new SelfDestroying;
    LoadDbEv load;
    target->execEvent(load); // the sanitizer build reports any touch of the freed target
}
