/*
 * Fetches message tables, loads them into m_rows and scans those rows for texts that are due. In
 * agent mode create() runs the first download pass itself, then two timers repeat the work through
 * onTimer, each stopped while its own work runs. Without agent mode create() only loads the table.
 * m_rowsLoaded is the gate between the parts: a load sets it, a check that leaves no rows clears
 * it, and while it is false the check timer idles and getPopText finds nothing. On disk, an online
 * pass moves the old table aside first and gets it back if no new one arrives.
 */
#include "online/messages/AgentScheduler.h"

#include "hub/app/PathParts.h"

#include "core/events/AgentEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/PathJoin.h"
#include "platform/Profile.h"
#include "platform/SingleInstance.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Check passes in this process; only the debug log shows it.
int g_checkCount = 0;

// Splits the rows in two kinds: those marked "pop" are answered on request by getPopText, the
// others are said by checkPopDataTable when their time comes.
bool isPop(const DbTable& row) {
    return platform::fs::equalsIgnoringCase(row.getField(db::POPDATA::FREQUENCY), "pop");
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        return {};
    }
    // A last character is sure to be found here, since a first one was. For "  ab " first is 2 and
    // the last is 3, so 3 - 2 + 1 = 2 characters are taken.
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// The leading decimal digits of text (after white space and a sign), 0 when there are none.
int leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    // The bound stops the loop once nine significant digits are in, so the value stays at or below
    // 999999999 and fits an int: "12345678901" gives 123456789.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

// The part before the first separator (when it comes after the first character), else the whole
// rest; rest becomes what follows the separator, trimmed, or nothing.
int cutNumber(std::string& rest, char separator) {
    const std::size_t at = rest.find(separator);
    // With the separator in first place the whole rest is read, which starts with no digit: ":30"
    // gives 0 and leaves "30" for the next part. Without a separator "9" gives 9 and leaves
    // nothing, so the parts after it become 0.
    const std::string part = at != std::string::npos && at > 0 ? rest.substr(0, at) : rest;
    rest = at != std::string::npos ? trimmed(rest.substr(at + 1)) : std::string();
    return leadingNumber(part);
}

} // namespace

// m_agentMode stays false here, so create() makes no connection and no timers, and the periods and
// the due window keep their 0.
AgentScheduler::AgentScheduler(std::string popDataPath, Environment environment)
    : m_popDataPath(std::move(popDataPath)), m_environment(std::move(environment)) {}

AgentScheduler::AgentScheduler(std::string /*messagesAddress*/, std::string popDataPath, int downloadPeriod,
                               int checkPeriod, int dueWindow, Environment environment)
    : m_popDataPath(std::move(popDataPath)), m_downloadPeriod(downloadPeriod), m_checkPeriod(checkPeriod),
      m_dueWindow(dueWindow), m_agentMode(true), m_environment(std::move(environment)) {}

AgentScheduler::~AgentScheduler() {
    // The timers go first: none may fire into a half-destroyed scheduler.
    m_timers.reset();
    m_rows.clear();
}

std::string AgentScheduler::defaultPopDataPath() {
    const std::string folder =
        platform::Profile().readString(platform::Profile::installUS, "QuorvanaPath", ".");
    return platform::fs::joinPath(folder, ConnectionMethod::popDataName, '/');
}

// Only the agent's scheduler gets periods and a due window; both kinds work on the same table
// path.
std::unique_ptr<AgentScheduler> AgentScheduler::makeForStart(bool agentOnly) {
    if (!agentOnly) {
        return std::make_unique<AgentScheduler>(defaultPopDataPath());
    }
    const std::string site = platform::Profile().readString(platform::Profile::installUS, "homeSiteUrl", "");
    return std::make_unique<AgentScheduler>(site + "//usersMessages", defaultPopDataPath(),
                                            defaultDownloadPeriod, defaultCheckPeriod, defaultDueWindow);
}

std::string AgentScheduler::folder() const {
    return PathParts(m_popDataPath).folder;
}

// DbTable takes the file name and the folder separately, so the one stored path is split by this
// method and folder().
std::string AgentScheduler::fileName() const {
    const PathParts parts(m_popDataPath);
    return parts.fileName + parts.extension;
}

void AgentScheduler::log(const std::string& section, const std::string& key, const std::string& value) const {
    // The debug log is the agent's: the hub's scheduler has no connection and writes none.
    if (m_connection) {
        m_connection->log(section, key, value);
    }
}

// Failures end here in the log and a message box and are not passed on to the caller. An Exception
// shows its own text and leaves cause empty, which skips the general message below; other errors
// fill cause. Both ways reach the timer restart at the end.
void AgentScheduler::create() {
    std::string cause;
    try {
        if (m_agentMode) {
            m_connection = std::make_unique<ConnectionMethod>(m_environment.download);
            log("set_timers", "ok", "");
            auto onFire = [this](int id) { onTimer(id); };
            m_timers = m_environment.makeTimers ? m_environment.makeTimers(onFire)
                                                : SchedulerTimers::makeToolkitTimers(onFire);
            m_timers->start(checkTimer, m_checkPeriod);
            m_timers->start(downloadTimer, m_downloadPeriod);
            // The download timer stands still during the first pass, so its first period counts
            // from the end of that pass. It also lets the end of this method tell a broken-off
            // pass by a timer that is not running.
            m_timers->stop(downloadTimer);
            downloadPass();
            m_timers->start(downloadTimer, m_downloadPeriod);
        } else {
            loadPopDataToMemory();
        }
        return;
    } catch (const Exception& error) {
        logError(error.text());
        if (traceEnabled()) {
            traceLine(error.text());
        }
        platform::messageBox(error.text(), "", platform::MessageBoxButtons::Ok);
    } catch (const std::exception& error) {
        cause = error.what();
    } catch (...) {
        cause = "an unknown error";
    }
    if (!cause.empty()) {
        // The old text stays what users see; the cause beside it is what helps.
        logError(createError);
        logError(std::string("AgentScheduler Create Error cause: ") + cause);
        if (traceEnabled()) {
            traceLine(createError);
        }
        platform::messageBox(createError, "", platform::MessageBoxButtons::Ok);
    }
    // A failed first pass must not end the later ones.
    if (m_timers && !m_timers->isRunning(downloadTimer)) {
        m_timers->start(downloadTimer, m_downloadPeriod);
    }
}

// Runs the work of one timer. Unknown ids, and calls before the timers exist, are ignored.
void AgentScheduler::onTimer(int id) {
    const int period = id == downloadTimer ? m_downloadPeriod : m_checkPeriod;
    if (!m_timers || (id != downloadTimer && id != checkTimer)) {
        return;
    }
    if (id == checkTimer && !m_rowsLoaded) {
        return; // keeps firing and does nothing until a pass loads rows
    }
    // Stopped before the work, so that a pass longer than the period is not entered again by its
    // own timer.
    m_timers->stop(id);
    try {
        if (id == downloadTimer) {
            downloadPass();
        } else {
            checkPopDataTable();
        }
    } catch (const Exception& error) {
        logError(error.text());
    } catch (const std::exception& error) {
        logError(error.what());
    }
    // The period counts from the end of the work, and a failed pass never stops the timer.
    m_timers->start(id, period);
}

// Only a scheduler in agent mode that is asked with askedByHub answers goOn; any other query, or
// any query to the hub's scheduler, gets areYouMe.
int AgentScheduler::onAreYouMe(int query) const {
    if (m_agentMode && query == platform::SingleInstance::askedByHub) {
        return platform::SingleInstance::goOn;
    }
    return platform::SingleInstance::areYouMe;
}

// The order matters: the option files come first because that step moves the old table aside, the
// character types then add to the same new file, and the load reads the merged result. If a
// download step throws, the load is skipped and m_rows keeps the rows of the last load.
void AgentScheduler::downloadPass() {
    // A pass whose downloads all failed while online (or that broke off) has moved the old table
    // aside and fetched none: the old one comes back rather than being lost at the next pass.
    try {
        downloadAgentOptionFiles();
        downloadCharacterTypeMessages();
    } catch (...) {
        restoreBackupWhenNoMessageFile();
        throw;
    }
    restoreBackupWhenNoMessageFile();
    loadPopDataToMemory();
}

// Appends one character for each category, in the order of categories, and does not clear flags
// first. The caller must pass an empty vector, because downloadAgentOptionFiles uses the same
// index for both.
void AgentScheduler::readAgentOptions(std::vector<char>& flags) const {
    log("readAgentOptions", "ok", "");
    const platform::Profile profile;
    for (const char* category : categories) {
        const std::string value = profile.readString(platform::Profile::agent, category, "0");
        // An empty value still adds an entry, as front() may not be called on it and a skipped one
        // would shift the later flags.
        flags.push_back(value.empty() ? '\0' : value.front());
    }
}

void AgentScheduler::loadPopDataToMemory() {
    DbTable table(fileName(), folder());
    log("loadPopDataToMemory", "ok", "");
    m_rows.clear();
    table.selectWhere("", "");
    while (table.fetchNext()) {
        m_rows.emplace_back(table);
    }
    // Set even when the table held no rows; in agent mode the next check then clears it again.
    m_rowsLoaded = true;
}

// The first "pop" row with exactly this subject wins; the subject's case counts, unlike that of
// "pop" and "HEBREW". hebrew is written only on a match, so the caller must give it a starting
// value.
std::string AgentScheduler::getPopText(const std::string& subject, bool& hebrew) const {
    if (!m_rowsLoaded) {
        return {};
    }
    for (const DbTable& row : m_rows) {
        if (row.getField(db::POPDATA::SUBJECT) == subject && isPop(row)) {
            hebrew = platform::fs::equalsIgnoringCase(row.getField(db::POPDATA::PWHERE), "HEBREW");
            return row.getField(db::POPDATA::TALKTEXT);
        }
    }
    return {};
}

// False means that a "pop" row with the same subject is already held. True does not always mean
// stored: while no rows are loaded the row is accepted but not kept. Held rows of the timed kind
// do not count as duplicates.
bool AgentScheduler::addPopRow(const DbTable& row) {
    if (!m_rowsLoaded) {
        return true;
    }
    const std::string& subject = row.getField(db::POPDATA::SUBJECT);
    for (const DbTable& held : m_rows) {
        if (held.getField(db::POPDATA::SUBJECT) == subject && isPop(held)) {
            return false;
        }
    }
    m_rows.emplace_back(row);
    return true;
}

// Acts only when a backup exists and the table does not, so a freshly fetched table is never
// overwritten and a repeated call does no harm.
void AgentScheduler::restoreBackupWhenNoMessageFile() const {
    if (m_popDataPath.empty()) {
        return;
    }
    const auto backup = platform::fs::resolveExistingPath(m_popDataPath + backupSuffix);
    if (!backup || platform::fs::resolveExistingPath(m_popDataPath)) {
        return;
    }
    std::error_code error;
    // The error_code form does not throw, which matters in the catch block of downloadPass: the
    // first exception is the one that must go on.
    std::filesystem::rename(*backup, platform::fs::resolvePath(m_popDataPath), error);
}

void AgentScheduler::downloadAgentOptionFiles() {
    if (!m_connection) {
        return;
    }
    std::vector<char> flags;
    readAgentOptions(flags);
    // downloadFileAndAddToPopData keeps the rows of a table it finds on disk. Without this move
    // the first fetch would carry over the rows of the previous pass, and they would pile up from
    // pass to pass.
    if (m_connection->isOnline() && !m_popDataPath.empty()) {
        // The debug log restarts with every online pass.
        std::error_code error;
        std::filesystem::remove(
            platform::fs::resolvePath(platform::fs::joinPath(folder(), ConnectionMethod::debugLogName, '/')),
            error);
        const std::string backup = platform::fs::resolvePath(m_popDataPath + backupSuffix);
        std::filesystem::remove(backup, error);
        if (const auto current = platform::fs::resolveExistingPath(m_popDataPath)) {
            std::filesystem::rename(*current, backup, error);
        }
    }
    // "General" is fetched whatever the flags say. Its answer also tells whether the computer is
    // offline, in which case the categories are not tried.
    bool offline = m_connection->downloadFileAndAddToPopData("General");
    if (offline) {
        restoreBackupWhenNoMessageFile();
    }
    for (std::size_t i = 0; i < std::size(categories) && !offline; ++i) {
        log("downloadAgentOptionFiles", std::to_string(i), std::string(1, flags[i]));
        if (flags[i] == '1') {
            offline = m_connection->downloadFileAndAddToPopData(categories[i]);
            log("downloadAgentOptionFiles",
                "finish downloadFileAndAddToPopData- i=" + std::to_string(i) +
                    " res=" + (offline ? "1" : "0"),
                "ok");
        }
    }
}

// Uses each type id as a category name and stops at the first offline answer. A refused id or a
// failed fetch answers false, so the types after it still get their turn.
bool AgentScheduler::downloadCharacterTypeMessages() {
    if (!m_connection) {
        return false;
    }
    bool offline = false;
    DbTable types(db::WUBTYPES::TABLE, "");
    types.selectWhere("", "");
    while (types.fetchNext()) {
        offline = m_connection->downloadFileAndAddToPopData(types.getField(db::WUBTYPES::TYPEID));
        if (offline) {
            break;
        }
    }
    return offline;
}

void AgentScheduler::checkPopDataTable() {
    ++g_checkCount;
    const std::time_t now = m_environment.now ? m_environment.now() : std::time(nullptr);
    char stamp[128] = {};
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(stamp, sizeof stamp, "%B %d,%Y ,%H:%M:%S", local);
    }
    // The index moves on only for rows that stay, since an erase shifts the next row into the same
    // place.
    for (std::size_t i = 0; i < m_rows.size();) {
        const DbTable& row = m_rows[i];
        if (isPop(row)) {
            ++i;
            continue;
        }
        const std::time_t due =
            parseMessageTime(row.getField(db::POPDATA::PTIME), row.getField(db::POPDATA::PDATE));
        const long long difference = static_cast<long long>(now) - static_cast<long long>(due);
        char value[1024];
        // snprintf cuts the text at 1023 characters, so a long subject shortens the log line
        // instead of overrunning the buffer.
        std::snprintf(value, sizeof value,
                      "popDataTableSize=%i , (%i)subject(%s) ==> secDifference(%lld)<=intervalSec(%i)",
                      static_cast<int>(m_rows.size()), g_checkCount,
                      row.getField(db::POPDATA::SUBJECT).c_str(), difference, m_dueWindow);
        log("checkPopDataTable", std::to_string(i) + stamp, value);
        // With the default window of 172800 seconds, a row due an hour ago (3600) is said, one due
        // in ten seconds (-10) waits for a later check, and one due three days ago (259200) is
        // passed over and stays in m_rows.
        if (difference >= 0 && difference <= m_dueWindow) {
            AgentSayTextEv say(row.getField(db::POPDATA::TALKTEXT), "");
            // Erased before the event runs, so a handler that looks at the rows no longer finds
            // this one. The reference row must not be used after this point.
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
            if (GlobalControl* root = GlobalControl::current()) {
                root->execEvent(say);
            }
            continue; // the row that takes its place is examined next
        }
        ++i;
    }
    if (m_rows.empty()) {
        // Closes the gate: checks idle until a download pass loads rows again.
        m_rowsLoaded = false;
    }
}

// For "14:30:05" and "7/3/2024" the parts are 14, 30, 5 and 7, 3, 2024. tm counts years from 1900
// and months from 0, so tm_year becomes 124 and tm_mon 2.
std::time_t AgentScheduler::parseMessageTime(const std::string& time, const std::string& date) {
    std::string rest = trimmed(time);
    const int hour = cutNumber(rest, ':');
    const int minute = cutNumber(rest, ':');
    const int second = leadingNumber(rest);
    rest = trimmed(date);
    const int day = cutNumber(rest, '/');
    const int month = cutNumber(rest, '/');
    const int year = leadingNumber(rest);

    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1; // daylight saving as the system decides for that date
    return std::mktime(&local);
}
