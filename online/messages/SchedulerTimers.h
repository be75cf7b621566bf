#pragma once
// The two timers of the pop-up message scheduler, behind an interface so that tests can fire them
// by hand; the program's own are toolkit timers.

#include <functional>
#include <memory>

class SchedulerTimers {
public:
    // Told the id of a timer that fired.
    using OnFire = std::function<void(int id)>;

    virtual ~SchedulerTimers() = default;
    // (Re)starts timer id with a period in milliseconds.
    virtual void start(int id, int periodMs) = 0;
    virtual void stop(int id) = 0;
    virtual bool isRunning(int id) const = 0;

    // Toolkit timers, firing on the user-interface thread.
    static std::unique_ptr<SchedulerTimers> makeToolkitTimers(OnFire onFire);
};
