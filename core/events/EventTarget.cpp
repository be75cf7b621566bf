#include "core/events/EventTarget.h"

#include "core/runtime/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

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
    if (parent != nullptr) {
        m_parentLife = parent->lifeToken();
    }
    theClock();
}

EventTarget::~EventTarget() {
    // An owner may delete a target without unlinking it first; the lists must not keep it.
    for (EventTarget* holder : m_holders) {
        holder->eraseChild(this);
    }
    for (EventTarget* child : m_children) {
        child->eraseHolder(this);
    }
}

void EventTarget::addHandler(const HandlerRecord& handler) {
    const int id = handler.id;
    for (const HandlerRecord& existing : m_handlers) {
        if (existing.id == id) {
            const EventInfo* info = findEventInfo(id);
            throw std::logic_error(m_name + ": a second handler for " +
                                   (info != nullptr ? info->name : "an event") + " (id " +
                                   std::to_string(id) + ")");
        }
    }
    m_handlers.push_back(handler);
}

void EventTarget::runHandler(Event& event) {
    const int id = event.getId();
    for (const HandlerRecord& handler : m_handlers) {
        if (handler.id == id) {
            const auto call = handler.call; // the handler may destroy this target and its list
            call(*this, event);
            return;
        }
    }
}

void EventTarget::eraseChild(const EventTarget* child) {
    std::erase(m_children, child);
    ++m_childRemovals;
}

void EventTarget::eraseHolder(const EventTarget* holder) {
    std::erase(m_holders, holder);
}

bool EventTarget::passOn(Event& event, std::int32_t budget) {
    if (event.hasTargets() && !event.routed()) {
        const std::weak_ptr<char> alive = m_alive;
        {
            const HopBudgetScope scope(event, budget);
            event.send();
        }
        return !alive.expired();
    }
    if (!m_children.empty()) {
        return deliverToChildren(event, budget);
    }
    return true;
}

bool EventTarget::deliverToChildren(Event& event, std::int32_t budget) {
    const HopBudgetScope scope(event, budget);
    // The trace's parts are the same for every child of this delivery; the clock only moves
    // between idle passes.
    const DeliveryTrace start {event.getName(), theClock().time(), notEnded};
    // A handler below may destroy this target (a module closing its own parent window, say).
    const std::weak_ptr<char> alive = m_alive;
    // Handlers add and remove children meanwhile (weapons add entities, removals delete them):
    // the children of the delivery's start get it, except those gone by their turn.
    const std::vector<EventTarget*> snapshot = m_children;
    const std::uint64_t removalsAtStart = m_childRemovals;
    for (EventTarget* child : snapshot) {
        if (m_childRemovals != removalsAtStart && !hasChild(child)) {
            continue;
        }
        child->m_lastEvent = start;
        const std::uint64_t removalsBefore = m_childRemovals;
        child->execEvent(event);
        if (alive.expired()) [[unlikely]] {
            return false;
        }
        // A child removed during its own delivery gets nothing more, not even the end mark.
        if (m_childRemovals == removalsBefore || hasChild(child)) [[likely]] {
            child->traceEventEnd();
        }
    }
    return true;
}

bool EventTarget::hasChild(const EventTarget* child) const {
    return std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}

int EventTarget::addTimer(std::unique_ptr<Event> event, double fireTime, double period) {
    const int id = m_nextTimerId++;
    m_timers.push_back(
        TimerRecord {fireTime, period, fireTime, std::shared_ptr<Event>(std::move(event)), 0, id});
    return id;
}

int EventTarget::addGameBoundTimer(std::unique_ptr<Event> event, double fireTime, double period,
                                   std::uint64_t gameSerial) {
    const int id = EventTarget::addTimer(std::move(event), fireTime, period);
    m_timers.back().gameSerial = gameSerial;
    return id;
}

void EventTarget::shiftTimers(double by) {
    const std::uint64_t game = runningGameSerial();
    for (TimerRecord& record : m_timers) {
        if (record.gameSerial == 0 || record.gameSerial != game) {
            record.fireTime += by;
            record.nextFire += by;
        }
    }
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
        // Its game has ended: the event may hold pointers into it.
        if (record.gameSerial != 0 && !record.firing && record.gameSerial != runningGameSerial()) {
            it = m_timers.erase(it);
            continue;
        }
        if (record.firing || record.killed || record.nextFire > theClock().time()) {
            ++it;
            continue;
        }
        record.firing = true;
        const std::shared_ptr<Event> event = record.event;
        event->resetMarks();
        try {
            execEvent(*event);
        } catch (...) {
            // The record fires again at its next period (or goes, when it was a one-shot); the
            // error itself is the caller's.
            if (!alive.expired()) {
                finishFiring(it);
            }
            throw;
        }
        if (alive.expired()) {
            return false;
        }
        it = finishFiring(it);
    }
    return true;
}

EventTarget::TimerIterator EventTarget::finishFiring(TimerIterator record) {
    record->firing = false;
    record->nextFire += record->period;
    if (record->period <= 0 || record->killed) {
        return m_timers.erase(record);
    }
    return std::next(record);
}

bool EventTarget::tick() {
    if (!timerPass()) {
        return true; // this target was deleted by one of its own timed events
    }
    // Children added during the tick are ticked from the next tick on; those removed before
    // their turn are not ticked.
    const std::weak_ptr<char> alive = m_alive;
    const std::vector<EventTarget*> snapshot = m_children;
    const std::uint64_t removalsAtStart = m_childRemovals;
    for (EventTarget* child : snapshot) {
        if (m_childRemovals != removalsAtStart && !hasChild(child)) {
            continue;
        }
        child->tick();
        if (alive.expired()) [[unlikely]] {
            break;
        }
    }
    return true;
}

void EventTarget::addEventTarget(EventTarget* child) {
    m_children.push_back(child);
    if (child != nullptr) {
        child->m_holders.push_back(this);
    }
}

void EventTarget::removeEventTarget(EventTarget* child) {
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    m_children.erase(it);
    ++m_childRemovals;
    if (child != nullptr) {
        const auto holder = std::find(child->m_holders.begin(), child->m_holders.end(), this);
        if (holder != child->m_holders.end()) {
            child->m_holders.erase(holder);
        }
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
