#pragma once
// Base of every message between components: a class-constant id and name, payload fields in the
// subclass, optional explicit receivers and a hop budget limiting how deep it travels.
// Delivery is synchronous; "later" is a timer record on an event target.

#include "core/Serializer.h"

#include <climits>
#include <cstdint>
#include <vector>

class EventTarget;

class Event : public Serializer {
public:
    // The id of the base class, which names no event class.
    static constexpr int noId = -1;
    static constexpr std::int32_t unlimitedHops = INT_MAX;

    Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    ~Event() override = default;

    virtual void execute() {}
    // The class-constant id and class name. They are stored rather than virtual because every
    // handler of every target reads the id of every event it sees.
    int getId() const { return m_id; }
    const char* getName() const { return m_name; }

    // Appends a receiver; an empty pointer (a registry slot not yet filled) stays in the list
    // and is skipped by delivery.
    void addTarget(EventTarget* target) { m_targets.push_back(target); }
    // Runs execute once, then delivers to the explicit targets in list order. Called only by the
    // default dispatch of EventTarget.
    void send();

    const std::vector<EventTarget*>& targets() const { return m_targets; }
    bool hasTargets() const { return !m_targets.empty(); }
    bool executed() const { return m_executed != 0; }
    bool routed() const { return m_routed != 0; }
    // Makes the next delivery behave like the first: a periodic timer event reaches its explicit
    // receivers on every firing.
    void resetMarks() {
        m_executed = 0;
        m_routed = 0;
    }

    std::int32_t hopBudget() const { return m_hopBudget; }
    void setHopBudget(std::int32_t budget) { m_hopBudget = budget; }

protected:
    // For the event classes: name must have static storage (dispatch traces keep the pointer).
    Event(int id, const char* name) : m_id(id), m_name(name) {}

private:
    int m_id {noId};
    const char* m_name {"Event"};
    std::uint8_t m_executed {0};
    std::uint8_t m_routed {0};
    std::vector<EventTarget*> m_targets;
    std::int32_t m_hopBudget {unlimitedHops};
};
