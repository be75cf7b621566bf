#pragma once
// A named node of the event tree: ordered children (not owned), a parent, and its own list of
// timed events. An event handed to execEvent goes down to the children first (depth first,
// limited by the hop budget), then the target's own handler runs. A target that is destroyed
// leaves every list it is in, so nothing is ever delivered to it afterwards.

#include "core/events/Event.h"
#include "core/events/EventCatalogue.h"

#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class EventTarget {
public:
    EventTarget(EventTarget* parent, std::string name);
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;
    // Deletes pending timers and their events; never the children (their owners do). Leaves the
    // children lists it is in and unlinks its own children.
    virtual ~EventTarget();

    // The default dispatch: passes the event on, then runs this target's handler registered for
    // its id (on), if any. Overrides call it first.
    virtual void execEvent(Event& event) {
        event.execute();
        const std::int32_t budget = event.hopBudget();
        // Most targets are leaves reached without explicit receivers: they pass nothing on, so
        // this stays inline in every handler and skips the budget bookkeeping.
        if (budget >= 0 && (!m_children.empty() || event.hasTargets()) && !passOn(event, budget)) {
            return; // a receiver below destroyed this target
        }
        if (!m_handlers.empty()) {
            runHandler(event);
        }
    }
    // Takes the event; fireTime is an absolute clock time (0: due at the next tick); a period of
    // 0 or less fires once. Returns the timer id, never reused within this target.
    virtual int addTimer(std::unique_ptr<Event> event, double fireTime, double period);
    // now: delete at once; otherwise fire once more at the next fire time, then delete.
    virtual bool killTimer(int id, bool now);
    // Fires this target's due timers, then ticks every child in order.
    virtual bool tick();
    // Moves the fire times of this target's pending timers by the given seconds, except those
    // bound to the running game: after the clock jumps they keep their remaining delay.
    void shiftTimers(double by);

    void addEventTarget(EventTarget* child);
    void removeEventTarget(EventTarget* child);

    void traceEventEnd();
    // Appends name + ":" + last-event text and name + ":" + last-tick text, as two lines, for
    // this target and then each child, recursively.
    void dumpStatus(std::string& text) const;

    const std::string& name() const { return m_name; }
    // The parent given at construction, or nullptr once it has been destroyed.
    EventTarget* parent() const { return m_parentLife.expired() ? nullptr : m_parent; }
    // Expires when this target is destroyed: the weak link for anything that may outlive it.
    std::weak_ptr<const void> lifeToken() const { return m_alive; }
    const std::vector<EventTarget*>& children() const { return m_children; }
    std::string lastEventText() const;
    const std::string& lastTickText() const { return m_lastTickText; }
    void setLastTickText(std::string text) { m_lastTickText = std::move(text); }
    std::size_t timerCount() const;

protected:
    // Returns false when a fired event led to this target's deletion.
    bool timerPass();
    // A timer bound to the game with the given serial (runningGameSerial()): once another game
    // or none runs, it is deleted without firing.
    int addGameBoundTimer(std::unique_ptr<Event> event, double fireTime, double period,
                          std::uint64_t gameSerial);

    // Registers a member function taking one event class as this target's handler of that
    // class, run after the event has been passed on: on<&Wubker::onAllocWUBEv>(). The class must
    // be the one the catalogue names for its id; registering an id twice throws.
    template <auto Handler>
    void on() {
        using Traits = HandlerTraits<decltype(Handler)>;
        using Self = typename Traits::Target;
        using Ev = typename Traits::EventClass;
        static_assert(std::is_base_of_v<EventTarget, Self>, "handlers are members of the target");
        static_assert(std::is_same_v<typename CatalogueClass<static_cast<EventId>(Ev::id)>::type, Ev>,
                      "the handler's event class is the catalogue's class for its id");
        addHandler(HandlerRecord {Ev::id, [](EventTarget& target, Event& event) {
                                      (static_cast<Self&>(target).*Handler)(static_cast<Ev&>(event));
                                  }});
    }
    // Whether an event is of the catalogue class Ev.
    template <class Ev>
    static bool is(const Event& event) {
        return event.getId() == Ev::id;
    }

private:
    // Both answer false when the delivery destroyed this target.
    bool passOn(Event& event, std::int32_t budget);
    bool deliverToChildren(Event& event, std::int32_t budget);
    template <class>
    struct HandlerTraits;
    template <class Self, class Ev>
    struct HandlerTraits<void (Self::*)(Ev&)> {
        using Target = Self;
        using EventClass = Ev;
    };
    // A plain function per handler, so a record is trivially copyable and a handler may destroy
    // its own target while it runs.
    struct HandlerRecord {
        int id;
        void (*call)(EventTarget&, Event&);
    };
    void addHandler(const HandlerRecord& handler);
    void runHandler(Event& event);
    void eraseChild(const EventTarget* child);
    bool hasChild(const EventTarget* child) const;
    void eraseHolder(const EventTarget* holder);

    struct TimerRecord {
        double fireTime {0};
        double period {0};
        double nextFire {0};
        // Shared with a firing in progress, so that a handler that destroys this target does not
        // destroy the event that is still being delivered.
        std::shared_ptr<Event> event;
        // 0, or the serial of the game the timer belongs to.
        std::uint64_t gameSerial {0};
        int id {0};
        bool firing {false};
        bool killed {false};
    };
    using TimerIterator = std::list<TimerRecord>::iterator;
    // Ends the firing of a record, whether its handler returned or threw; returns the next one.
    TimerIterator finishFiring(TimerIterator record);

    // The last delivery is kept as its parts and formatted only when read: a delivery happens
    // at every node of every event, a read only in error reports. A delta that is not a number
    // marks a delivery that has not ended.
    struct DeliveryTrace {
        const char* eventName {nullptr};
        double time {0};
        double delta {0};
    };

    std::vector<EventTarget*> m_children;
    // Counts removals from m_children, so a walk over a snapshot checks membership only after
    // one happened.
    std::uint64_t m_childRemovals {0};
    // Few per target, so a plain list searched in order.
    std::vector<HandlerRecord> m_handlers;
    // The targets whose children lists hold this one, once per entry there.
    std::vector<EventTarget*> m_holders;
    DeliveryTrace m_lastEvent;
    EventTarget* m_parent {nullptr};
    std::weak_ptr<const void> m_parentLife;
    std::list<TimerRecord> m_timers;
    int m_nextTimerId {1};
    std::string m_name;
    std::string m_lastTickText {"no Tick"};
    // Expires with the target, so a timer whose event led to this target's deletion does not
    // touch the target afterwards.
    std::shared_ptr<char> m_alive;
};
