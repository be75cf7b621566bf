#include "core/EventTarget.h"

#include "core/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Restores the hop budget however the delivery ends (handlers may throw).
class HopBudgetScope {
public:
    HopBudgetScope(Event& event, std::int32_t budget) : m_event(event), m_budget(budget) {
        m_event.setHopBudget(budget - 1);
    }
    HopBudgetScope(const HopBudgetScope&) = delete;
    HopBudgetScope& operator=(const HopBudgetScope&) = delete;
    ~HopBudgetScope() { m_event.setHopBudget(m_budget); }

private:
    Event& m_event;
    std::int32_t m_budget;
};

constexpr double notEnded = std::numeric_limits<double>::quiet_NaN();

std::string formatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lf", value);
    return buffer;
}

} // namespace

EventTarget::EventTarget(EventTarget* parent, std::string name)
    : m_parent(parent), m_name(std::move(name)), m_alive(std::make_shared<char>(0)) {
    theClock();
}

EventTarget::~EventTarget() = default;

void EventTarget::passOn(Event& event, std::int32_t budget) {
    if (event.hasTargets() && !event.routed()) {
        const HopBudgetScope scope(event, budget);
        event.send();
        return;
    }
    if (!m_children.empty()) {
        deliverToChildren(event, budget);
    }
}

void EventTarget::deliverToChildren(Event& event, std::int32_t budget) {
    const HopBudgetScope scope(event, budget);
    // The trace's parts are the same for every child of this delivery; the clock only moves
    // between idle passes.
    const DeliveryTrace start {event.getName(), theClock().time(), notEnded};
    // By position, re-reading the size: handlers may add or remove children meanwhile.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        EventTarget* child = m_children[i];
        child->m_lastEvent = start;
        child->execEvent(event);
        // A child removed during its own delivery gets nothing more, not even the end mark.
        if (i < m_children.size() && m_children[i] == child) [[likely]] {
            child->traceEventEnd();
        }
    }
}

int EventTarget::addTimer(std::unique_ptr<Event> event, double fireTime, double period) {
    const int id = m_nextTimerId++;
    m_timers.push_back(TimerRecord {fireTime, period, fireTime, std::move(event), id});
    return id;
}

bool EventTarget::killTimer(int id, bool now) {
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [id](const TimerRecord& r) { return r.id == id && !r.killed; });
    if (it == m_timers.end()) {
        return false;
    }
    if (!now) {
        it->period = 0;
    } else if (it->firing) {
        it->killed = true; // removed by the pass once its firing returns
    } else {
        m_timers.erase(it);
    }
    return true;
}

bool EventTarget::timerPass() {
    const std::weak_ptr<char> alive = m_alive;
    // Records appended by a handler are reached by this same walk and fire when due.
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        TimerRecord& record = *it;
        if (record.firing || record.killed || record.nextFire > theClock().time()) {
            ++it;
            continue;
        }
        record.firing = true;
        record.event->resetMarks();
        execEvent(*record.event);
        if (alive.expired()) {
            return false;
        }
        record.firing = false;
        record.nextFire += record.period;
        if (record.period <= 0 || record.killed) {
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool EventTarget::tick() {
    if (!timerPass()) {
        return true; // this target was deleted by one of its own timed events
    }
    // Children added during the tick are ticked from the next tick on.
    const std::size_t count = m_children.size();
    for (std::size_t i = 0; i < count && i < m_children.size(); ++i) {
        m_children[i]->tick();
    }
    return true;
}

void EventTarget::addEventTarget(EventTarget* child) {
    m_children.push_back(child);
}

void EventTarget::removeEventTarget(EventTarget* child) {
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
    }
}

void EventTarget::traceEventEnd() {
    m_lastEvent.delta = theClock().delta();
}

std::string EventTarget::lastEventText() const {
    if (m_lastEvent.eventName == nullptr) {
        return "No Events";
    }
    std::string text = m_name + ", " + m_lastEvent.eventName + ", " + formatDouble(m_lastEvent.time) + " ,|";
    if (!std::isnan(m_lastEvent.delta)) {
        text += " - Ended, " + formatDouble(m_lastEvent.delta);
    }
    return text;
}

void EventTarget::dumpStatus(std::string& text) const {
    text += "\n" + m_name + ":" + lastEventText() + "\n" + m_name + ":" + m_lastTickText;
    for (const EventTarget* child : m_children) {
        child->dumpStatus(text);
    }
}

std::size_t EventTarget::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const TimerRecord& r) { return !r.killed; }));
}
