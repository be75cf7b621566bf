/*
 * Serialises use of the installer's file within the process. acquire takes a process-wide mutex,
 * and the returned PackageSlot keeps it locked for as long as the object lives; waitUntilGone then
 * watches the file, and dropUntaken clears it after a timeout. Both waits run in short slices so
 * that a stop or cancel is noticed quickly.
 */
#include "online/download/PackageSlot.h"

#include "core/settings/Log.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds cancelLook = 100ms;

std::timed_mutex& slotMutex() {
    static std::timed_mutex mutex;
    return mutex;
}

bool stopped(const StopSignal& stop, const PackageSlot::Cancelled& cancelled) {
    return stop.raised() || (cancelled && cancelled());
}

} // namespace

std::optional<PackageSlot> PackageSlot::acquire(StopSignal& stop, const Cancelled& cancelled) {
    std::unique_lock hold(slotMutex(), std::defer_lock);
    while (!hold.try_lock_for(cancelLook)) {
        if (stopped(stop, cancelled)) {
            return std::nullopt;
        }
    }
    // The stop may have come while the lock was being won; returning here lets hold unlock it
    // again. A slot must also end on the thread that acquired it, as a mutex demands.
    if (stopped(stop, cancelled)) {
        return std::nullopt;
    }
    return PackageSlot(std::move(hold));
}

PackageSlot::Wait PackageSlot::waitUntilGone(const std::string& path, StopSignal& stop,
                                             const Cancelled& cancelled, std::chrono::milliseconds bound,
                                             std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The file is looked at before the deadline, so one that has just gone counts as gone. A path
    // that never existed does too, so write the file first.
    while (platform::fs::resolveExistingPath(path).has_value()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return Wait::timedOut;
        }
        const auto lookAgain = std::chrono::steady_clock::now() + poll;
        while (std::chrono::steady_clock::now() < lookAgain) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                lookAgain - std::chrono::steady_clock::now());
            // With a poll of 1000 ms the file is checked once a second but cancelled about every
            // 100 ms. The lower limit covers a left that turned negative since the loop test.
            if (stop.waitFor(std::clamp(left, 0ms, cancelLook)) || (cancelled && cancelled())) {
                return Wait::stopped;
            }
        }
    }
    return Wait::gone;
}

void PackageSlot::dropUntaken(const std::string& path) {
    logError("The installer did not take the package " + path + " in time; it is deleted");
    std::error_code ignored;
    std::filesystem::remove(platform::fs::resolvePath(path), ignored);
}
