/*
 * Gives the scheduler tests a small installation on disk and replaces its clock, timers and
 * network with parts the test controls. The constructor writes the tables and profile, then builds
 * a root whose agent handler records spoken text. createdAgent and loadedHub build schedulers over
 * the same message table, passing callbacks that read and write the fixture's members. Those
 * callbacks hold a pointer to the fixture, so a scheduler must not outlive it.
 */
#include "MessagesFixture.h"

#include "core/events/AgentEvents.h"
#include "platform/Profile.h"

namespace messages_test {

namespace {

const std::string usersMessages = "//usersMessages//";

} // namespace

// The second column, POINTEDSITE, is left empty, which keeps the fields in the order of popHeader.
// Quotes inside a value are not escaped.
std::string row(const std::string& subject, const std::string& frequency, const std::string& time,
                const std::string& date, const std::string& text, const std::string& where) {
    return "\"" + subject + "\",\"\",\"" + frequency + "\",\"" + time + "\",\"" + date + "\",\"" + text +
           "\",\"" + where + "\"\r\n";
}

void HandTimers::start(int id, int periodMs) {
    calls.push_back("start " + std::to_string(id) + " " + std::to_string(periodMs));
    m_running.insert(id);
}

// The call is noted even when the id is not running; erasing an absent id does nothing.
void HandTimers::stop(int id) {
    calls.push_back("stop " + std::to_string(id));
    m_running.erase(id);
}

// The event still goes on to the base class after its text is noted, so recording does not swallow
// it.
void SayingHandler::execEvent(Event& event) {
    if (event.getId() == static_cast<int>(EventId::AgentSayTextEv)) {
        said.push_back(static_cast<AgentSayTextEv&>(event).text);
    }
    EventTarget::execEvent(event);
}

MessagesTest::MessagesTest() {
    testsupport::writeFile(install.path() / "schema.ini",
                           "[new_PopData]\nCol1=SUBJECT Text\nCol2=POINTEDSITE Text\nCol3=FREQUENCY Text\n"
                           "Col4=PTIME Text\nCol5=PDATE Text\nCol6=TALKTEXT Text\nCol7=PWHERE Text\n\n"
                           "[WUBTYPES]\nCol1=TYPEID Text\nCol2=TYPENAME Text\n");
    writeTypes({});
    setProfile("InstallUS", "QuorvanaPath", install.path().string());
    setProfile("InstallUS", "3rIdazuPath", install.path().string());
    setProfile("InstallUS", "connMethood", "lan");
    setProfile("InstallUS", "homeSiteUrl", "http://site.test");

    // The root gets ownership of the handler; agents is only a borrowed pointer for reading what
    // was said.
    GlobalControlComponents components;
    components.agentHandler = [this](GlobalControl& made) {
        auto handler = std::make_unique<SayingHandler>(&made);
        agents = handler.get();
        return handler;
    };
    root = std::make_unique<GlobalControl>(nullptr, components);
}

MessagesTest::~MessagesTest() = default;

// ASSERT_TRUE needs a function returning void, so the constructor writes its keys through this
// one. A failure leaves only this function, not its caller.
void MessagesTest::setProfile(const std::string& section, const std::string& key, const std::string& value) {
    platform::Profile profile = profileFolder.profile();
    ASSERT_TRUE(profile.writeString(section, key, value));
}

std::string MessagesTest::profileValue(const std::string& section, const std::string& key) const {
    return profileFolder.profile().readString(section, key, "<none>");
}

// For "//usersMessages//5//POPDATA" the marker is at 0 with length 17 and the ending at 18, so one
// character, "5", is kept. Addresses lacking either part are skipped.
std::vector<std::string> MessagesTest::fetchedCategories() const {
    std::vector<std::string> categories;
    for (const std::string& url : requested) {
        const auto from = url.find(usersMessages);
        const auto to = url.rfind("//POPDATA");
        if (from != std::string::npos && to != std::string::npos && to > from) {
            categories.push_back(url.substr(from + usersMessages.size(), to - from - usersMessages.size()));
        }
    }
    return categories;
}

std::string MessagesTest::popData() const {
    const auto path = install.path() / ConnectionMethod::popDataName;
    return std::filesystem::exists(path) ? testsupport::readFile(path) : std::string("<none>");
}

std::string MessagesTest::debugLog() const {
    const auto path = install.path() / ConnectionMethod::debugLogName;
    return std::filesystem::exists(path) ? testsupport::readFile(path) : std::string();
}

void MessagesTest::writePopData(const std::string& bytes) const {
    testsupport::writeFile(install.path() / ConnectionMethod::popDataName, bytes);
}

void MessagesTest::writeTypes(const std::vector<std::string>& typeIds) const {
    std::string table = "TYPEID,TYPENAME\r\n";
    for (const std::string& id : typeIds) {
        table += "\"" + id + "\",\"Type " + id + "\"\r\n";
    }
    testsupport::writeFile(install.path() / "WUBTYPES", table);
}

// The address is noted before the lookup, so refused requests are listed too. A 404 writes no
// file.
ConnectionMethod::Download MessagesTest::download() {
    return [this](const std::string& url, const std::string& path) {
        requested.push_back(url);
        const auto from = url.find(usersMessages);
        const auto to = url.rfind("//");
        const std::string category =
            from != std::string::npos && to > from
                ? url.substr(from + usersMessages.size(), to - from - usersMessages.size())
                : url;
        const auto found = site.find(category);
        if (found == site.end()) {
            return platform::net::makeResult(platform::net::code::resourceNotFound, "HTTP 404");
        }
        testsupport::writeFile(path, found->second);
        return platform::net::makeResult(platform::net::code::ok);
    };
}

// The clock reads now at each call, so a test moves time by assigning it. The fire callback is
// dropped, and timers points to the set made last.
AgentScheduler::Environment MessagesTest::environment() {
    AgentScheduler::Environment environment;
    environment.now = [this] { return now; };
    environment.makeTimers = [this](SchedulerTimers::OnFire) {
        auto made = std::make_unique<HandTimers>();
        timers = made.get();
        return made;
    };
    environment.download = download();
    return environment;
}

// The first pass runs inside create, so site, now and the tables must be set before this call.
std::unique_ptr<AgentScheduler> MessagesTest::createdAgent() {
    auto scheduler = std::make_unique<AgentScheduler>(
        "http://site.test//usersMessages", (install.path() / ConnectionMethod::popDataName).string(),
        AgentScheduler::defaultDownloadPeriod, AgentScheduler::defaultCheckPeriod,
        AgentScheduler::defaultDueWindow, environment());
    scheduler->create();
    return scheduler;
}

std::unique_ptr<AgentScheduler> MessagesTest::loadedHub() {
    auto scheduler = std::make_unique<AgentScheduler>(
        (install.path() / ConnectionMethod::popDataName).string(), environment());
    scheduler->create();
    return scheduler;
}

} // namespace messages_test
