/*
 * Plays the numbered sections of a script as a chain of timers. start() resets the clock and arms
 * a wake-up for the first section; each wake-up reaches runEvent through execEvent, which reads
 * the section, posts the event it names to the target and arms the next wake-up. A loop line posts
 * nothing but moves the index and the base time, so the same chain carries on from another
 * section. A game load takes a separate path, preload, which ignores times. A line or its
 * arguments lacking a field throws an Exception that quotes the event line.
 */
#include "arena/game/Scripter.h"

#include "arena/game/ScriptFields.h"
#include "core/events/AgentEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"

#include <utility>
#include <vector>

namespace {

constexpr char eventKey[] = "Event";
constexpr char argumentsKey[] = "EventARGS";
constexpr char textKey[] = "Text";
// Matches a line such as "12.5,PlayMusicEv". The comma must follow the number directly, and the
// name ends at the next white space.
constexpr char eventLineFormat[] = "%f,%s";
constexpr char pathLineFormat[] = "%f %f %f %f %f %f";
constexpr int startGameDemoHops = 1;
constexpr int cameraModeHops = 2;

// Number 3 gives section "Event3"; the line inside it is found under the key "Event", so the two
// names look alike but are not the same thing.
std::string sectionOf(std::int32_t number) {
    return "Event" + std::to_string(number);
}

Exception badLine(const std::string& line) {
    return Exception(Scripter::badArguments + line);
}

struct EventLine {
    double seconds {0};
    std::string name;
};

EventLine parseEventLine(const std::string& line) {
    const ScriptFields fields(line, eventLineFormat);
    if (!fields.complete()) {
        throw badLine(line);
    }
    return {fields.number(0), fields.text(1)};
}

// The section's arguments, every field of the format present; line is the event's own line, the
// one the error names.
ScriptFields argumentsOf(const IniFile& file, const std::string& section, const char* format,
                         const std::string& line) {
    // A missing arguments key reads as an empty string, which matches no field and so throws like
    // a malformed one.
    ScriptFields fields(file.readString(section, argumentsKey, ""), format);
    if (!fields.complete()) {
        throw badLine(line);
    }
    return fields;
}

Vec3d vectorAt(const ScriptFields& fields, int first) {
    return {fields.number(first), fields.number(first + 1), fields.number(first + 2)};
}

// The events a game load may bring in ahead of the script; nullptr for any other name.
std::unique_ptr<Event> buildLoadEvent(const IniFile& file, const std::string& name,
                                      const std::string& section, const std::string& line) {
    if (name == "AddMusicEv") {
        const ScriptFields args = argumentsOf(file, section, "%s %d", line);
        return std::make_unique<AddMusicEv>(args.text(0), args.integer(1));
    }
    if (name == "AddLightEv") {
        const ScriptFields args = argumentsOf(file, section, "%d %s %f %f %f %f %f %f", line);
        return std::make_unique<AddLightEv>(args.integer(0), args.text(1), vectorAt(args, 2),
                                            vectorAt(args, 5));
    }
    if (name == "AddTextureEv") {
        const ScriptFields args = argumentsOf(file, section, "%d %d %s %s", line);
        return std::make_unique<AddTextureEv>(args.integer(0), args.integer(1) != 0, args.text(2),
                                              args.text(3));
    }
    return nullptr;
}

// The numbered path keys from EventARGS0 up to the first missing one: the first triple of each is
// a point, the second triple of the last one the look point.
std::unique_ptr<SetCameraPathEv> buildCameraPath(const IniFile& file, const std::string& section,
                                                 const std::string& line) {
    std::vector<Vec3d> points;
    Vec3d lookAt;
    // A gap ends the path: with keys 0, 1 and 3 present, key 3 is not read. Without key 0 the
    // event carries no points and a default look point.
    for (int k = 0;; ++k) {
        const std::string path = file.readString(section, argumentsKey + std::to_string(k), "");
        if (path.empty()) {
            break;
        }
        const ScriptFields fields(path, pathLineFormat);
        if (!fields.complete()) {
            throw badLine(line);
        }
        points.push_back(vectorAt(fields, 0));
        // Overwritten on each pass, so the second triple of the earlier keys has to be present but
        // has no effect.
        lookAt = vectorAt(fields, 3);
    }
    return std::make_unique<SetCameraPathEv>(std::move(points), lookAt, Scripter::cameraPathSeconds);
}

// "duration x y red green blue height effect flags", with the text under its own key.
std::unique_ptr<MessageOnGameWndEv> buildMessage(const IniFile& file, const std::string& section,
                                                 const std::string& line) {
    const ScriptFields args = argumentsOf(file, section, "%f %d %d %d %d %d %d %d %d", line);
    // Keeps the low eight bits, so 300 becomes 44 and -1 becomes 255; a larger value would
    // otherwise spill into the next colour channel.
    const auto byte = [&args](int index) {
        return static_cast<int>(static_cast<std::uint8_t>(args.integer(index)));
    };
    // Red sits in the lowest byte: 255, 128, 0 gives 255 + 256 * 128 = 33023.
    const int colour = byte(3) + 256 * byte(4) + 65536 * byte(5);
    auto message =
        std::make_unique<MessageOnGameWndEv>(file.readString(section, textKey, ""), args.number(0), colour,
                                             args.integer(6), 0, args.integer(7), args.integer(8));
    message->x = args.integer(1);
    message->y = args.integer(2);
    return message;
}

} // namespace

Scripter::Scripter(const std::string& folder, EventTarget* target)
    : EventTarget(target, "Scripter"), m_scriptFile(folder + scriptFileName),
      m_loadFile(folder + loadFileName), m_target(target) {}

void Scripter::start() {
    theClock().reset(0);
    theClock().start();
    m_baseTime = theClock().time();
    // While a wake-up is pending, m_index is the number of the event it will run. scheduleNext
    // looks at m_index + 1, so it is called with 0 to find Event1, and the index is raised to 1
    // afterwards.
    m_index = 0;
    scheduleNext();
    m_index = 1;
}

void Scripter::scheduleNext() {
    const std::string line = m_scriptFile.readString(sectionOf(m_index + 1), eventKey, "");
    if (line.empty()) {
        return;
    }
    const EventLine next = parseEventLine(line);
    // Times are absolute from m_baseTime, not distances from the previous event, so a late wake-up
    // does not delay the events after it.
    addTimer(std::make_unique<ScripterTimerEv>(), m_baseTime + next.seconds, 0);
}

// An Exception from the current line or its arguments leaves before scheduleNext, so no further
// wake-up is armed and the script stops there.
void Scripter::runEvent() {
    const std::string section = sectionOf(m_index);
    const std::string line = m_scriptFile.readString(section, eventKey, "");
    if (line.empty()) {
        return;
    }
    const EventLine current = parseEventLine(line);
    if (current.name == "ScripterLoopEv") {
        // The jump has already set the index and base time, and the shared code below then arms
        // the target event. When the target is missing, nothing is armed and the script ends.
        if (!jump(section, line)) {
            return;
        }
    } else if (std::unique_ptr<Event> event = buildScriptEvent(current.name, section, line)) {
        post(std::move(event));
    }
    // Must run before the increment, because it reads the section after m_index.
    scheduleNext();
    ++m_index;
}

bool Scripter::jump(const std::string& section, const std::string& line) {
    const std::int32_t number = argumentsOf(m_scriptFile, section, "%d", line).integer(0);
    // One below the target, because scheduleNext adds one and runEvent then increments. A jump to
    // Event3 sets 2, arms Event3 and ends with the index at 3.
    m_index = number - 1;
    const std::string targetLine = m_scriptFile.readString(sectionOf(number), eventKey, "");
    if (targetLine.empty()) {
        return false;
    }
    // The target event falls due now, and those after it keep their distances from it.
    m_baseTime = theClock().time() - parseEventLine(targetLine).seconds;
    return true;
}

std::unique_ptr<Event> Scripter::buildScriptEvent(const std::string& name, const std::string& section,
                                                  const std::string& line) const {
    // Tried first, so a script line can add music, lights and textures in the same form as the
    // load file.
    if (std::unique_ptr<Event> loadable = buildLoadEvent(m_scriptFile, name, section, line)) {
        return loadable;
    }
    if (name == "PlayMusicEv") {
        const ScriptFields args = argumentsOf(m_scriptFile, section, "%s %f %d %d", line);
        return std::make_unique<PlayMusicEv>(args.text(0), args.number(1), args.integer(2),
                                             args.integer(3) != 0);
    }
    if (name == "SetLightEv") {
        const ScriptFields args = argumentsOf(m_scriptFile, section, "%d %f %f %f", line);
        return std::make_unique<SetLightEv>(args.integer(0), vectorAt(args, 1));
    }
    if (name == "PlayTextureEv") {
        const ScriptFields args = argumentsOf(m_scriptFile, section, "%d %d %f %f %f", line);
        // The arguments change order here: the second number of the line goes last, after the
        // vector taken from fields 2 to 4.
        return std::make_unique<PlayTextureEv>(args.integer(0), vectorAt(args, 2), args.integer(1));
    }
    if (name == "PlayOutTextureEv") {
        const ScriptFields args = argumentsOf(m_scriptFile, section, "%d %d", line);
        return std::make_unique<PlayOutTextureEv>(args.integer(0), args.integer(1));
    }
    if (name == "StartGameDemoEv") {
        auto event =
            std::make_unique<StartGameDemoEv>(argumentsOf(m_scriptFile, section, "%d", line).integer(0));
        event->setHopBudget(startGameDemoHops);
        return event;
    }
    if (name == "SetCameraModeEv") {
        auto event =
            std::make_unique<SetCameraModeEv>(argumentsOf(m_scriptFile, section, "%d", line).integer(0));
        event->setHopBudget(cameraModeHops);
        return event;
    }
    if (name == "SetCameraPathEv") {
        return buildCameraPath(m_scriptFile, section, line);
    }
    if (name == "StartTutorialEv") {
        return std::make_unique<StartTutorialEv>();
    }
    if (name == "MessageOnGameWndEv") {
        return buildMessage(m_scriptFile, section, line);
    }
    return nullptr;
}

// Sections must be numbered from 1 without gaps, as the first missing one ends the load. Names
// that only buildScriptEvent knows are passed over.
void Scripter::preload() {
    for (std::int32_t number = 1;; ++number) {
        const std::string section = sectionOf(number);
        const std::string line = m_loadFile.readString(section, eventKey, "");
        if (line.empty()) {
            return;
        }
        // The time is part of the line's form but a load posts everything at once.
        const EventLine load = parseEventLine(line);
        if (std::unique_ptr<Event> event = buildLoadEvent(m_loadFile, load.name, section, line)) {
            post(std::move(event));
        }
    }
}

void Scripter::post(std::unique_ptr<Event> event) const {
    if (EventTarget* target = m_target.resolve()) {
        // The event goes through the target's timer list instead of a direct execEvent, and
        // ownership passes with it.
        target->addTimer(std::move(event), 0, 0);
    }
}

void Scripter::execEvent(Event& event) {
    switch (event.getId()) {
    case ScripterTimerEv::id:
        runEvent();
        break;
    // Loading a game does not start the script; start() is a separate call.
    case LoadGameEv::id:
        preload();
        break;
    default:
        break;
    }
}
