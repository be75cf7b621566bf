#include "core/events/EventCatalogue.h"

void applyCatalogueDefaults(Event& event, const EventInfo& info) {
    event.setHopBudget(info.hopBudget);
    // Slots are only recorded here and looked up at delivery: an event may be built on a worker
    // thread, and may wait on a timer while the slot's component is replaced.
    const std::uint64_t game = runningGameSerial();
    for (const Receiver slot : info.defaultReceivers()) {
        if (!isGameSlot(slot)) {
            event.addTarget(TargetLink::rootSlot(slot));
        } else if (game != 0) {
            event.addTarget(TargetLink::gameSlot(slot, game));
        }
    }
}
