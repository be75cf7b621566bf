#include "core/Event.h"

#include "core/EventTarget.h"

void Event::send() {
    if (!m_executed) {
        execute();
        m_executed = 1;
    }
    if (m_targets.empty()) {
        return;
    }
    m_routed = 1;
    // By position, re-reading the end: a receiver may add targets while it handles the event.
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (EventTarget* target = m_targets[i]) {
            target->execEvent(*this);
        }
    }
}
