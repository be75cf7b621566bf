#pragma once
// The pop-up message scheduler: keeps the rows of "new_PopData" in memory for the hub's questions
// and, when the agent runs alone, downloads the users' message tables every 15 minutes and has
// the agents say the scheduled texts that fall due (checked every 15 seconds).

#include "online/messages/ConnectionMethod.h"
#include "online/messages/SchedulerTimers.h"

#include "hub/app/PopUpScheduler.h"

#include "core/tables/DbTable.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AgentScheduler final : public PopUpScheduler {
public:
    static constexpr int downloadTimer = 2;
    static constexpr int checkTimer = 3;
    static constexpr int defaultDownloadPeriod = 900000; // milliseconds
    static constexpr int defaultCheckPeriod = 15000;     // milliseconds
    static constexpr int defaultDueWindow = 172800;      // seconds: 48 hours
    static constexpr const char* createError = "AgentScheduler Create Error. Might be local table problems";
    static constexpr const char* backupSuffix = "Bck";
    // The category keys of the profile section Agent, in the order of the flags.
    static constexpr const char* categories[] = {"Art",    "Education", "Games",   "Sport",
                                                 "Adults", "Computers", "Culture", "Kids"};

    using Clock = std::function<std::time_t()>;

    // What tests replace; empty members take the program's own (time(), toolkit timers, the
    // network download).
    struct Environment {
        Clock now;
        std::function<std::unique_ptr<SchedulerTimers>(SchedulerTimers::OnFire)> makeTimers;
        ConnectionMethod::Download download;
    };

    // The hub's scheduler: loads the table once, no timers, no downloads.
    explicit AgentScheduler(std::string popDataPath, Environment environment = {});
    // The agent's own: the messages address is not used (each fetch builds its address from the
    // profile's site address).
    AgentScheduler(std::string messagesAddress, std::string popDataPath, int downloadPeriod, int checkPeriod,
                   int dueWindow, Environment environment = {});
    ~AgentScheduler() override;

    // The path of "new_PopData" in the profile's installation folder.
    static std::string defaultPopDataPath();
    // The scheduler of the hub's start (agentOnly false) or of the agent's, from the profile.
    static std::unique_ptr<AgentScheduler> makeForStart(bool agentOnly);

    void create() override;
    void onTimer(int id);
    int onAreYouMe(int query) const override;

    void readAgentOptions(std::vector<char>& flags) const;
    void loadPopDataToMemory();
    std::string getPopText(const std::string& subject, bool& hebrew) const override;
    bool addPopRow(const DbTable& row) override;
    void downloadAgentOptionFiles();
    bool downloadCharacterTypeMessages();
    void checkPopDataTable();
    // "h:m:s" and "d/m/yyyy" as a local time; parts that cannot be read count as 0.
    static std::time_t parseMessageTime(const std::string& time, const std::string& date);

    bool rowsLoaded() const { return m_rowsLoaded; }
    const std::vector<DbTable>& rows() const { return m_rows; }
    const std::string& popDataPath() const { return m_popDataPath; }
    bool agentMode() const { return m_agentMode; }
    ConnectionMethod* connection() const { return m_connection.get(); }
    SchedulerTimers* timers() const { return m_timers.get(); }

private:
    // Download, type messages, put the old table back when the pass left none, load.
    void downloadPass();
    void restoreBackupWhenNoMessageFile() const;
    void log(const std::string& section, const std::string& key, const std::string& value) const;
    std::string folder() const;
    std::string fileName() const;

    std::unique_ptr<ConnectionMethod> m_connection;
    std::vector<DbTable> m_rows;
    bool m_rowsLoaded {false};
    std::string m_popDataPath;
    int m_downloadPeriod {0};
    int m_checkPeriod {0};
    int m_dueWindow {0};
    bool m_agentMode {false};
    Environment m_environment;
    std::unique_ptr<SchedulerTimers> m_timers;
};
