#pragma once
// A flag that ends a worker's waits early: raised once (cancel, a closed dialog, shutdown), it
// wakes every wait on it at once instead of at the end of the wait's period.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class StopSignal {
public:
    void raise();
    bool raised() const { return m_raised.load(); }
    // The flag itself, for code that only polls (a download's progress, a message box's wait).
    const std::atomic<bool>& flag() const { return m_raised; }

    // Sleeps for period unless the signal is raised first; answers whether it is raised.
    bool waitFor(std::chrono::milliseconds period);

private:
    std::atomic<bool> m_raised {false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
