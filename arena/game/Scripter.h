#pragma once
// Plays a timed event script ("DemoScript.ini"): at each numbered event's time it builds the named
// event and posts it to its target; on a game load it posts the events of "DemoLoads.ini" at once.

#include "core/events/EventTarget.h"
#include "core/settings/IniFile.h"

#include <cstdint>
#include <memory>
#include <string>

class Scripter : public EventTarget {
public:
    static constexpr char scriptFileName[] = "DemoScript.ini";
    static constexpr char loadFileName[] = "DemoLoads.ini";
    static constexpr char badArguments[] = "event Arguments bad:";
    // The camera path's duration: the script's path keys carry points only.
    static constexpr double cameraPathSeconds = 1.0;

    // folder ends in a separator; neither file needs to exist (missing keys read as empty). The
    // target is not owned: events for a target that has gone are dropped.
    Scripter(const std::string& folder, EventTarget* target);

    // Restarts the game clock at 0 and schedules the first event.
    void start();
    // Schedules a wake-up at the time of the event after the current one; nothing when that
    // event is missing, which ends the script.
    void scheduleNext();
    // Builds and posts the current event, then schedules the next one.
    void runEvent();
    // Posts the load file's music, lights and textures.
    void preload();

    // Handles its wake-ups and the game load only; passes nothing on.
    void execEvent(Event& event) override;

    std::int32_t index() const { return m_index; }
    double baseTime() const { return m_baseTime; }

private:
    // Builds the event of a script line; nullptr for a name that builds none.
    std::unique_ptr<Event> buildScriptEvent(const std::string& name, const std::string& section,
                                            const std::string& line) const;
    // Moves the script to the event named by the line's arguments; false when that event is
    // missing and the script ends.
    bool jump(const std::string& section, const std::string& line);
    void post(std::unique_ptr<Event> event) const;

    IniFile m_scriptFile;
    IniFile m_loadFile;
    TargetLink m_target;
    // The number of the event scheduled last.
    std::int32_t m_index {0};
    // Seconds of the game clock that event times count from.
    double m_baseTime {0};
};
