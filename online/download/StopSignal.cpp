/*
 * Raises the flag under the mutex, so a waiter between its check and its sleep cannot miss the
 * wake-up.
 */
#include "online/download/StopSignal.h"

void StopSignal::raise() {
    {
        const std::lock_guard lock(m_mutex);
        m_raised = true;
    }
    m_changed.notify_all();
}

bool StopSignal::waitFor(std::chrono::milliseconds period) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, period, [this] { return m_raised.load(); });
}
