/*
 * Owns toolkit timers in a map keyed by integer id and is itself the event handler, so that one
 * private method can take their timer events beside the stored fire callback.
 */
#pragma once
// The scheduler's timers as toolkit timers on one event handler.

#include "online/messages/SchedulerTimers.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <map>
#include <memory>

class ToolkitSchedulerTimers final : public SchedulerTimers, public wxEvtHandler {
public:
    explicit ToolkitSchedulerTimers(OnFire onFire);
    ~ToolkitSchedulerTimers() override;

    void start(int id, int periodMs) override;
    void stop(int id) override;
    bool isRunning(int id) const override;

private:
    void onTimer(wxTimerEvent& event);

    OnFire m_onFire;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
};
