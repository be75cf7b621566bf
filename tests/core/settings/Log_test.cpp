/*
 * Covers the error log, the trace log and the masking of passwords in both. The logs are state of
 * the whole process, opened by openLogs and ended by closeLogs, and their files go to the working
 * directory; the fixture therefore closes them and changes folder around each test. Errors are
 * written whether or not tracing is on, and with tracing on they appear in the trace as well. The
 * tests read the files back and cut off the time stamp before comparing.
 */
#include "core/settings/Log.h"
#include "platform/Profile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using testsupport::readFile;
using testsupport::TempDir;

namespace {

const std::string startMarker = "____----======##### Start A Session #####=====----____";
// The leading space belongs to the marker: textOf removes only the four characters of the
// separator, so the space is still there when lines are compared.
const std::string endMarker = " #####=====----____ End A Session ____----======#####";

// Runs each test in a fresh working directory, where the logs go, and closes them after.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        // An earlier test of this program may have logged an error, which opened the error log
        // in its own working folder; these tests start with the logs closed.
        closeLogs();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
    }
    void TearDown() override {
        // The logs close before the folder changes, so no open log file carries over into the next
        // test.
        closeLogs();
        std::filesystem::current_path(m_previous);
    }
    std::string errorLog() const { return readFile(m_dir.path() / "ErrorLog.txt"); }
    std::string traceLog() const { return readFile(m_dir.path() / "myTraceFile.txt"); }
    bool traceFileExists() const { return std::filesystem::exists(m_dir.path() / "myTraceFile.txt"); }

    TempDir m_dir;
    std::filesystem::path m_previous;
};

// Splits at newlines. Empty lines inside the text are kept, but a final newline adds no empty
// entry: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // On a last line without a newline, end is npos and the count is far too large; substr
        // then takes just what is left.
        result.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

// The text after the "%c" stamp and " -- ".
std::string textOf(const std::string& line) {
    const std::size_t sep = line.find(" -- ");
    // The placeholder makes a line without a stamp fail with a readable message, where substr at a
    // wrong position would mislead.
    return sep == std::string::npos ? "<no separator>" : line.substr(sep + 4);
}

} // namespace

TEST_F(LogTest, TracingOffCreatesNoTraceFile) {
    openLogs(false);
    traceLine("entering CQuorvanaApp::enumerateDevices() ");
    logError("Error at QuorvanaApp/637:broken");
    closeLogs();

    EXPECT_FALSE(traceFileExists());
    EXPECT_FALSE(traceEnabled());
    const auto errors = lines(errorLog());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(textOf(errors[0]), "Error at QuorvanaApp/637:broken");
    EXPECT_FALSE(errors[0].starts_with(" -- ")); // the stamp is there
}

TEST_F(LogTest, TwoTracedSessionsAppendBetweenMarkers) {
    for (int session = 0; session < 2; ++session) {
        openLogs(true);
        traceLine("entering A::b() ");
        logError("failed " + std::to_string(session));
        closeLogs();
    }
    const auto trace = lines(traceLog());
    // Each session gives four lines: start marker, trace line, error, end marker. The second
    // session starts at index 4, which also shows that reopening appends.
    ASSERT_EQ(trace.size(), 8u);
    for (int session = 0; session < 2; ++session) {
        EXPECT_EQ(textOf(trace[4 * session]), startMarker);
        EXPECT_EQ(textOf(trace[4 * session + 1]), "entering A::b() ");
        EXPECT_EQ(textOf(trace[4 * session + 2]), "failed " + std::to_string(session));
        EXPECT_EQ(textOf(trace[4 * session + 3]), endMarker);
    }
    const auto errors = lines(errorLog());
    // The error log has no session markers, so there is one line per session.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(textOf(errors[1]), "failed 1");
}

TEST_F(LogTest, TraceEnableComesFromTheProfile) {
    platform::Profile profile(m_dir.file("cfg"));
    ASSERT_TRUE(profile.writeInt("InstallUS", "TraceEnable", 0));
    openLogs(profile);
    traceLine("hidden");
    EXPECT_FALSE(traceFileExists());

    // Section and key are written in another case and must replace the 0 stored above.
    ASSERT_TRUE(profile.writeInt("installus", "traceenable", 1));
    // openLogs is called again without closeLogs; it reads the setting afresh and can turn tracing
    // on in a running program.
    openLogs(profile);
    traceLine("shown");
    EXPECT_EQ(textOf(lines(traceLog()).back()), "shown");

    // Switching tracing off closes the session.
    openLogs(false);
    traceLine("hidden");
    // The end marker is still the last line, so the second "hidden" was dropped.
    EXPECT_EQ(textOf(lines(traceLog()).back()), endMarker);
}

TEST_F(LogTest, PasswordsNeverReachALog) {
    platform::Profile profile(m_dir.file("cfg"));
    ASSERT_TRUE(profile.writeInt("InstallUS", "TraceEnable", 1));
    ASSERT_TRUE(profile.writeString("InstallUS", "Password", "Pa55word"));
    openLogs(profile);
    const std::string password = profile.readString("InstallUS", "Password");
    // Makes sure the plain password is what gets logged below; otherwise its absence from the
    // files would prove nothing.
    ASSERT_EQ(password, "Pa55word");
    traceLine("FactoryWnd::OnBeforeNavigate2. URL= http://h//a.asp?u_id=kid&password=" + password +
              "&ssma=" + password + "&x=1");
    logError("http://h/post.asp?u_id=kid&PWD=" + password + " and ?u_pass=" + password + "#top");
    closeLogs();

    // The profile's own file is searched as well: readString gives the password back in plain
    // form, but the file must not contain it that way.
    for (const std::string& log : {errorLog(), traceLog(), readFile(profile.filePath())}) {
        EXPECT_EQ(log.find(password), std::string::npos) << log;
    }
    EXPECT_NE(traceLog().find("u_id=kid&password=****&ssma=****&x=1"), std::string::npos);
    // Keys match in upper case too, and a value ends at a space or # as well as at &.
    EXPECT_NE(errorLog().find("PWD=**** and ?u_pass=****#top"), std::string::npos);
}

TEST_F(LogTest, WorkersLoggingAtOnceWriteWholeLines) {
    openLogs(true);
    constexpr int workers = 6;
    constexpr int linesEach = 300;
    {
        // The jthreads join when the vector is destroyed, so the end of this block waits for all
        // workers before closeLogs runs.
        std::vector<std::jthread> threads;
        for (int worker = 0; worker < workers; ++worker) {
            threads.emplace_back([worker] {
                for (int line = 0; line < linesEach; ++line) {
                    const std::string text =
                        "worker " + std::to_string(worker) + " line " + std::to_string(line);
                    // Even lines are errors and reach both logs, odd ones only the trace. That
                    // makes 6 * 150 = 900 error lines and 1800 trace lines, plus two markers.
                    if (line % 2 == 0) {
                        logError(text + " ?pwd=secret");
                    } else {
                        traceLine(text);
                    }
                }
            });
        }
    }
    closeLogs();

    // Every line once, whole: its stamp, its text, nothing of another line in between.
    std::set<std::string> errors, traces;
    for (const auto& line : lines(errorLog())) {
        errors.insert(textOf(line));
    }
    for (const auto& line : lines(traceLog())) {
        traces.insert(textOf(line));
    }
    // The counts use the raw lines, because the sets would hide a line written twice.
    EXPECT_EQ(lines(errorLog()).size(), std::size_t {workers * linesEach / 2});
    EXPECT_EQ(lines(traceLog()).size(), std::size_t {workers * linesEach + 2}); // the markers too
    for (int worker = 0; worker < workers; ++worker) {
        for (int line = 0; line < linesEach; ++line) {
            const std::string text = "worker " + std::to_string(worker) + " line " + std::to_string(line);
            if (line % 2 == 0) {
                ASSERT_TRUE(errors.contains(text + " ?pwd=****")) << text;
                ASSERT_TRUE(traces.contains(text + " ?pwd=****")) << text;
            } else {
                ASSERT_TRUE(traces.contains(text)) << text;
            }
        }
    }
}

TEST(MaskPasswords, OnlyQueryKeysAreMasked) {
    // A key must match as a whole between ? or & and the equals sign, so password2 and mypwd stay
    // readable. An empty value is masked too.
    EXPECT_EQ(maskPasswords("?password=a&password2=b&mypwd=c&pwd="),
              "?password=****&password2=b&mypwd=c&pwd=****");
    EXPECT_EQ(maskPasswords("password=a"), "password=a"); // not part of a query
    EXPECT_EQ(maskPasswords("no query"), "no query");
}
