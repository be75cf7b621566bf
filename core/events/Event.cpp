/*
 * Finds the receivers of an event at the moment of delivery and hands the event to those that
 * still exist. A link holds a lifetime token or names a registry slot, so send can walk the list
 * without calling a destroyed target. The execute step is not repeated until the marks are reset,
 * while a repeated send delivers to the listed targets again.
 */
#include "core/events/Event.h"

#include "core/events/EventTarget.h"
#include "core/settings/Log.h"

TargetLink::TargetLink(EventTarget* target) {
    if (target != nullptr) {
        m_kind = Kind::Target;
        m_target = target;
        m_life = target->lifeToken();
    }
}

TargetLink TargetLink::rootSlot(Receiver slot) {
    TargetLink link;
    link.m_kind = Kind::RootSlot;
    link.m_slot = slot;
    return link;
}

TargetLink TargetLink::gameSlot(Receiver slot, std::uint64_t gameSerial) {
    TargetLink link;
    link.m_kind = Kind::GameSlot;
    link.m_slot = slot;
    link.m_gameSerial = gameSerial;
    return link;
}

EventTarget* TargetLink::resolve() const {
    switch (m_kind) {
    case Kind::Target:
        return m_life.expired() ? nullptr : m_target;
    case Kind::RootSlot:
        return resolveRootSlot(m_slot);
    case Kind::GameSlot:
        return resolveGameSlot(m_slot, m_gameSerial);
    case Kind::Empty:
        break;
    }
    return nullptr;
}

// Empty links and slots never count as gone, so delivery skips them without a trace.
bool TargetLink::isGone() const {
    return m_kind == Kind::Target && m_life.expired();
}

std::vector<EventTarget*> Event::targets() const {
    std::vector<EventTarget*> resolved;
    resolved.reserve(m_targets.size());
    for (const TargetLink& link : m_targets) {
        resolved.push_back(link.resolve());
    }
    return resolved;
}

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
        // A target added during execEvent can reallocate the list, so link must not be used after
        // that call.
        const TargetLink& link = m_targets[i];
        if (EventTarget* target = link.resolve()) {
            target->execEvent(*this);
        } else if (link.isGone()) {
            traceLine(std::string("Event ") + m_name + ": a receiver was destroyed before delivery; skipped");
        }
    }
}
