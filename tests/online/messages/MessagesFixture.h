#pragma once
// A temporary installation for the message scheduler: a profile pointing at it, the schema of the
// message and type tables, a site of category tables served by a fake download that notes every
// address asked for, hand-fired timers, and a root whose agent handler notes what it is told to say.

#include "online/messages/AgentScheduler.h"
#include "online/messages/ConnectionMethod.h"

#include "core/events/EventTarget.h"
#include "core/runtime/GlobalControl.h"

#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace messages_test {

inline const std::string popHeader = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n";

// One table row line: subject, frequency, time, date, text, where.
std::string row(const std::string& subject, const std::string& frequency, const std::string& time,
                const std::string& date, const std::string& text, const std::string& where = "");

// Timers fired by the test; notes every start and stop.
class HandTimers : public SchedulerTimers {
public:
    void start(int id, int periodMs) override;
    void stop(int id) override;
    bool isRunning(int id) const override { return m_running.contains(id); }

    std::vector<std::string> calls;

private:
    std::set<int> m_running;
};

class SayingHandler : public EventTarget {
public:
    explicit SayingHandler(EventTarget* parent) : EventTarget(parent, "C3RIdazuHandler") {}
    void execEvent(Event& event) override;

    std::vector<std::string> said;
};

class MessagesTest : public ::testing::Test {
protected:
    MessagesTest();
    ~MessagesTest() override;

    void setProfile(const std::string& section, const std::string& key, const std::string& value);
    std::string profileValue(const std::string& section, const std::string& key) const;
    // The categories in the order their tables were asked for.
    std::vector<std::string> fetchedCategories() const;
    std::string popData() const;
    std::string debugLog() const;
    void writePopData(const std::string& bytes) const;
    void writeTypes(const std::vector<std::string>& typeIds) const;

    ConnectionMethod::Download download();
    AgentScheduler::Environment environment();
    // The agent's scheduler on the installation's message table, created (first pass run).
    std::unique_ptr<AgentScheduler> createdAgent();
    // The hub's scheduler, loaded.
    std::unique_ptr<AgentScheduler> loadedHub();

    const testsupport::ScopedProfileFolder profileFolder;
    testsupport::TempDir install;
    // The category tables the site holds; other categories answer 404.
    std::map<std::string, std::string> site;
    std::vector<std::string> requested;
    std::time_t now {0};
    HandTimers* timers {nullptr};
    std::unique_ptr<GlobalControl> root;
    SayingHandler* agents {nullptr};
};

} // namespace messages_test
