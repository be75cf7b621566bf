#pragma once
// The event catalogue as data: ids, names, hop budgets and default receivers of every event
// class, generated from EventCatalogue.def, and the base that event classes derive from.

#include "core/events/Event.h"
#include "core/events/Receiver.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

struct EventInfo {
    static constexpr std::size_t maxReceivers = 8;

    int id {Event::noId};
    const char* name {""};
    std::int32_t hopBudget {Event::unlimitedHops};
    std::array<Receiver, maxReceivers> receivers {};
    std::uint8_t receiverCount {0};

    constexpr EventInfo() = default;
    constexpr EventInfo(int anId, const char* aName, std::int32_t budget,
                        std::initializer_list<Receiver> list)
        : id(anId), name(aName), hopBudget(budget), receiverCount(static_cast<std::uint8_t>(list.size())) {
        std::size_t i = 0;
        for (const Receiver r : list) {
            receivers[i++] = r;
        }
    }
    std::span<const Receiver> defaultReceivers() const { return {receivers.data(), receiverCount}; }
};

enum class EventId : int {
#define DEDU_EVENT(id, cls, ...) cls = id,
#include "core/events/EventCatalogue.def"
#undef DEDU_EVENT
};

namespace event_catalogue {
using enum Receiver;
inline constexpr EventInfo table[] = {
#define DEDU_EVENT(id, cls, budget, ...) EventInfo(id, #cls, budget, {__VA_ARGS__}),
#include "core/events/EventCatalogue.def"
#undef DEDU_EVENT
};
} // namespace event_catalogue

inline constexpr std::span<const EventInfo> eventCatalogue {event_catalogue::table};

// The catalogue row of an id, or nullptr for an id that names no class.
constexpr const EventInfo* findEventInfo(int id) {
    for (const EventInfo& info : eventCatalogue) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

// Whether an id names a class. Compares ids only: GCC's sanitizer instrumentation makes the
// pointer test on findEventInfo's answer non-constant, which breaks a static_assert on it.
constexpr bool isCatalogued(int id) {
    for (const EventInfo& info : eventCatalogue) {
        if (info.id == id) {
            return true;
        }
    }
    return false;
}

// The class the catalogue names for each id: a handler registered for an event class is checked
// at compile time against its id's row (EventTarget::on).
template <EventId Id>
struct CatalogueClass;
#define DEDU_EVENT(id, cls, ...)                                                                             \
    class cls;                                                                                               \
    template <>                                                                                              \
    struct CatalogueClass<EventId::cls> {                                                                    \
        using type = cls;                                                                                    \
    };
#include "core/events/EventCatalogue.def"
#undef DEDU_EVENT

// Sets the class's hop budget and appends its default receivers from the registries as they
// are now: an empty root slot adds an empty receiver; game slots are skipped while no game runs.
void applyCatalogueDefaults(Event& event, const EventInfo& info);

// Base of every event class: takes id, name, hop budget and default receivers from the
// catalogue row of its id.
template <EventId Id>
class EventOf : public Event {
public:
    static constexpr int id = static_cast<int>(Id);
    static_assert(isCatalogued(id), "every event class has a catalogue row");

protected:
    EventOf() : Event(id, findEventInfo(id)->name) { applyCatalogueDefaults(*this, *findEventInfo(id)); }
};
