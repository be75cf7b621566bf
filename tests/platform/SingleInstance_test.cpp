/*
 * Checks which copies of a program may run side by side when they share one folder. Every
 * SingleInstance gets a role and the path of the test's own TempDir, and start tells whether that
 * copy goes on. The callback given to the first copy counts how often a later one asks it to come
 * forward.
 */
#include "platform/SingleInstance.h"

#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

using platform::SingleInstance;
using Role = SingleInstance::Role;

TEST(SingleInstance, WhichStartsGoOnBesideWhichRunningCopy) {
    const struct {
        Role running;
        Role starting;
        bool goesOn;
    } cases[] = {
        {Role::Hub, Role::Hub, false},
        {Role::Hub, Role::AgentOnly, true}, // the agent runs beside the hub
        {Role::AgentOnly, Role::Hub, true},
        {Role::AgentOnly, Role::AgentOnly, false},
    };
    for (const auto& c : cases) {
        const testsupport::TempDir dir;
        // Atomic, so that the callback may run on another thread than the one waiting here.
        std::atomic<int> raised {0};
        SingleInstance first(c.running, dir.path().string());
        ASSERT_TRUE(first.start([&] { ++raised; }));

        SingleInstance second(c.starting, dir.path().string());
        EXPECT_EQ(second.start(nullptr), c.goesOn);
        // The copy that claims a start is asked to come to the front.
        if (!c.goesOn) {
            testsupport::waitUntil([&] { return raised > 0; });
        }
        EXPECT_EQ(raised.load(), c.goesOn ? 0 : 1);
    }
}

TEST(SingleInstance, LeftoverOfACopyThatDiedDoesNotBlockAStart) {
    const testsupport::TempDir dir;
    { std::ofstream(dir.file("hub-999999.sock")) << ""; } // a plain file: nobody listens
    // The leftover carries the hub's role in its name, yet the start must succeed and also delete
    // the file.
    SingleInstance hub(Role::Hub, dir.path().string());
    EXPECT_TRUE(hub.start(nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.file("hub-999999.sock")));
}

TEST(SingleInstance, StoppedCopyNoLongerAnswers) {
    const testsupport::TempDir dir;
    {
        // No stop is called: the end of this scope alone must free the role.
        SingleInstance first(Role::Hub, dir.path().string());
        ASSERT_TRUE(first.start(nullptr));
    }
    SingleInstance second(Role::Hub, dir.path().string());
    EXPECT_TRUE(second.start(nullptr));
}
