// The package slot both download roads share: one holder at a time, a waiter that gives up when
// stopped, and the bounded wait for the installer to take the file.

#include "online/download/PackageSlot.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

TEST(PackageSlot, OneHolderAtATimeAndAStoppedWaiterGivesUp) {
    StopSignal stop;
    std::optional<PackageSlot> held = PackageSlot::acquire(stop);
    ASSERT_TRUE(held);

    std::atomic<bool> gotIt {false};
    StopSignal waiterStop;
    std::thread waiter([&] { gotIt = PackageSlot::acquire(waiterStop).has_value(); });
    std::this_thread::sleep_for(250ms);
    waiterStop.raise();
    waiter.join();
    EXPECT_FALSE(gotIt);

    // Released, the slot goes to the next one; a cancelled acquirer gets nothing even when free.
    held.reset();
    StopSignal next;
    EXPECT_TRUE(PackageSlot::acquire(next));
    EXPECT_FALSE(PackageSlot::acquire(next, [] { return true; }));
}

TEST(PackageSlot, TheWaitForTheInstallerEndsOnDeletionStopOrBound) {
    const testsupport::TempDir folder;
    const std::string file = folder.file("entemp.wbp");
    const auto make = [&] { std::ofstream(file) << "package"; };

    make();
    StopSignal stop;
    std::thread installer([&] {
        std::this_thread::sleep_for(150ms);
        std::filesystem::remove(file);
    });
    EXPECT_EQ(PackageSlot::waitUntilGone(file, stop, {}, 5s, 50ms), PackageSlot::Wait::gone);
    installer.join();

    make();
    EXPECT_EQ(PackageSlot::waitUntilGone(file, stop, {}, 200ms, 50ms), PackageSlot::Wait::timedOut);
    PackageSlot::dropUntaken(file);
    EXPECT_FALSE(std::filesystem::exists(file));

    make();
    std::atomic<bool> cancelled {false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        cancelled = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PackageSlot::waitUntilGone(file, stop, [&] { return cancelled.load(); }),
              PackageSlot::Wait::stopped);
    // Well before the first one-second look at the file.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
    canceller.join();

    stop.raise();
    EXPECT_EQ(PackageSlot::waitUntilGone(file, stop), PackageSlot::Wait::stopped);
}
