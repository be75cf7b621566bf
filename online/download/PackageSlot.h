#pragma once
// The one file both package roads hand to the installer, <installation>\entemp.wbp. A road holds
// the slot from the moment it starts writing that file until the installer has deleted it, so a
// local build never overwrites a server package that waits to be installed, nor the other way.

#include "online/download/StopSignal.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class PackageSlot {
public:
    // The installer deletes the file at its next tick; this long without that is a fault.
    static constexpr std::chrono::seconds deletionBound {120};
    static constexpr std::chrono::milliseconds deletionPoll {1000};

    enum class Wait { gone, stopped, timedOut };

    PackageSlot(const PackageSlot&) = delete;
    PackageSlot& operator=(const PackageSlot&) = delete;
    PackageSlot(PackageSlot&&) = default;
    PackageSlot& operator=(PackageSlot&&) = default;
    ~PackageSlot() = default;

    // Also ends a wait when it answers true; looked at every tenth of a second.
    using Cancelled = std::function<bool()>;

    // Waits for the slot; none when stop is raised (or cancelled answers true) first.
    static std::optional<PackageSlot> acquire(StopSignal& stop, const Cancelled& cancelled = {});

    // Checks every poll period until path no longer exists, the wait is stopped or bound has
    // passed.
    static Wait waitUntilGone(const std::string& path, StopSignal& stop, const Cancelled& cancelled = {},
                              std::chrono::milliseconds bound = deletionBound,
                              std::chrono::milliseconds poll = deletionPoll);

    // After a timed-out wait: logs and deletes the file the installer never took, so the next
    // package does not meet it.
    static void dropUntaken(const std::string& path);

private:
    explicit PackageSlot(std::unique_lock<std::timed_mutex> hold) : m_hold(std::move(hold)) {}

    std::unique_lock<std::timed_mutex> m_hold;
};
