/*
 * Backs the scheduler's timers with wxTimer objects, kept by id. The object owns them and is also
 * their event handler, so a firing timer arrives in onTimer, which hands its id to the callback.
 */
#include "online/messages/ToolkitSchedulerTimers.h"

std::unique_ptr<SchedulerTimers> SchedulerTimers::makeToolkitTimers(OnFire onFire) {
    return std::make_unique<ToolkitSchedulerTimers>(std::move(onFire));
}

ToolkitSchedulerTimers::ToolkitSchedulerTimers(OnFire onFire) : m_onFire(std::move(onFire)) {
    Bind(wxEVT_TIMER, &ToolkitSchedulerTimers::onTimer, this);
}

ToolkitSchedulerTimers::~ToolkitSchedulerTimers() {
    for (auto& [id, timer] : m_timers) {
        timer->Stop();
    }
}

void ToolkitSchedulerTimers::start(int id, int periodMs) {
    // A new id gets an empty slot here and its timer below; a known id reuses its timer.
    std::unique_ptr<wxTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<wxTimer>(this, id);
    }
    // Repeats until stopped; on a running timer it begins the period anew.
    timer->Start(periodMs);
}

void ToolkitSchedulerTimers::stop(int id) {
    if (const auto found = m_timers.find(id); found != m_timers.end()) {
        found->second->Stop();
    }
}

bool ToolkitSchedulerTimers::isRunning(int id) const {
    const auto found = m_timers.find(id);
    return found != m_timers.end() && found->second->IsRunning();
}

void ToolkitSchedulerTimers::onTimer(wxTimerEvent& event) {
    if (m_onFire) {
        m_onFire(event.GetId());
    }
}
