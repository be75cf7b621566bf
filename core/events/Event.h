#pragma once
// Base of every message between components: a class-constant id and name, payload fields in the
// subclass, optional explicit receivers and a hop budget limiting how deep it travels.
// Delivery is synchronous; "later" is a timer record on an event target.

#include "core/events/Receiver.h"
#include "core/events/Serializer.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class EventTarget;

// One receiver of an event. An event may wait on a timer list or in the worker hand-off while
// its receivers come and go, so it never holds a bare pointer: a target is held by a weak link
// and skipped once it is gone, and a registry slot is looked up when the event is delivered.
class TargetLink {
public:
    // An empty receiver (a registry slot not yet filled): delivery skips it.
    TargetLink() = default;
    explicit TargetLink(EventTarget* target);
    static TargetLink rootSlot(Receiver slot);
    // A slot of the game running now; it names nothing once that game has ended.
    static TargetLink gameSlot(Receiver slot, std::uint64_t gameSerial);

    // The receiver now, or nullptr when it is empty, gone or its slot is empty.
    EventTarget* resolve() const;
    // A target that was given and has since been destroyed.
    bool isGone() const;

private:
    enum class Kind : std::uint8_t { Empty, Target, RootSlot, GameSlot };

    Kind m_kind {Kind::Empty};
    Receiver m_slot {};
    EventTarget* m_target {nullptr};
    std::weak_ptr<const void> m_life;
    std::uint64_t m_gameSerial {0};
};

// The registries the receivers are looked up in, defined with the root controller and the running
// game: the target in a slot now, or nullptr; and the serial of the running game (0 while none
// runs), which is safe to read from any thread.
EventTarget* resolveRootSlot(Receiver slot);
EventTarget* resolveGameSlot(Receiver slot, std::uint64_t gameSerial);
std::uint64_t runningGameSerial();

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
    void addTarget(EventTarget* target) { m_targets.emplace_back(target); }
    void addTarget(TargetLink link) { m_targets.push_back(std::move(link)); }
    // Runs execute once, then delivers to the explicit targets in list order. Called only by the
    // default dispatch of EventTarget.
    void send();

    // The receivers as they resolve now, empty ones included.
    std::vector<EventTarget*> targets() const;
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
    std::vector<TargetLink> m_targets;
    std::int32_t m_hopBudget {unlimitedHops};
};
