/*
 * Downloads from a local HTTP server into a temporary folder and checks the result code, the
 * target file and the absence of a ".part" file beside it. Most tests share a fixture whose routes
 * cover success, errors, a redirect and a stalled answer; the last ones need no server, since they
 * expect the download to fail without one. Progress callbacks serve both to observe a transfer and
 * to abort it. Routes run on the server's threads, so what the stalled route shares with the test
 * is guarded by a mutex and released before the server stops.
 */
#include "platform/net/DownloadToFile.h"

#include "LoopbackServer.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using platform::net::DownloadOptions;
using platform::net::DownloadResult;
using platform::net::downloadToFile;
using platform::net::ProgressAnswer;
using platform::net::code::aborted;
using testsupport::LoopbackServer;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
namespace code = platform::net::code;
namespace stdfs = std::filesystem;

namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Varied content
// also shows blocks that arrive twice, swapped or not at all, which a constant fill would hide.
std::string randomBytes(const std::size_t size) {
    std::mt19937 generator(20240611);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// Built on the first call and shared afterwards. Initialising a local static is thread-safe, which
// matters because server threads and the test may ask for it at the same time.
const std::string& megabyte() {
    static const std::string bytes = randomBytes(1024 * 1024);
    return bytes;
}

// The site the downloads talk to: a 1 MB file, a small one, any status by number, a redirect and
// an answer that never comes in time.
class DownloadTest : public testing::Test {
protected:
    DownloadTest()
        : server([this](httplib::Server& routes) {
              routes.Get("/big.bin", [](const httplib::Request&, httplib::Response& response) {
                  response.set_content(megabyte(), "application/octet-stream");
              });
              routes.Get("/new.txt", [](const httplib::Request&, httplib::Response& response) {
                  response.set_content("new content", "text/plain");
              });
              // The digits in the path become the status of the answer. The body is there so that
              // a download which saved error pages would leave a file behind.
              routes.Get(
                  R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
                      response.status = std::stoi(request.matches[1]);
                      response.set_content("<html>an error page, never a download</html>", "text/html");
                  });
              routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
                  response.set_redirect("/new.txt");
              });
              // The wait ends at once if the release came first. The limit of 10 seconds lets the
              // handler finish even when a test never releases it.
              routes.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
                  std::unique_lock lock(slowMutex);
                  slowReleased.wait_for(lock, std::chrono::seconds(10), [this] { return slowDone; });
                  response.set_content("late", "text/plain");
              });
          }) {}

    // Runs before the members are destroyed. Stopping the server waits for its handlers, and one
    // still stalled would hold that up for as long as 10 seconds.
    ~DownloadTest() override { releaseSlow(); }

    void releaseSlow() {
        // Setting the flag under the mutex keeps the wake-up from falling between the handler's
        // check of the flag and its wait.
        const std::lock_guard lock(slowMutex);
        slowDone = true;
        slowReleased.notify_all();
    }

    // Nothing at path, and no ".part" beside it.
    static void expectNothingAt(const std::string& path) {
        EXPECT_FALSE(stdfs::exists(path)) << path;
        EXPECT_FALSE(stdfs::exists(path + ".part")) << path;
    }

    // These three must stay declared before the server: members are destroyed in reverse order, so
    // they outlive the handlers that use them.
    std::mutex slowMutex;
    std::condition_variable slowReleased;
    bool slowDone {false};
    LoopbackServer server;
    TempDir dir;
};

TEST_F(DownloadTest, AMegabyteArrivesWholeWithProgressUpToItsSize) {
    const std::string target = dir.file("big.bin");
    std::uint64_t lastReceived = 0;
    std::uint64_t lastTotal = 0;
    bool shrank = false;
    const DownloadResult result =
        downloadToFile(server.url("/big.bin"), target, [&](std::uint64_t received, std::uint64_t total) {
            // Kept in a flag and checked after the download. A repeated count is fine, a smaller
            // one is not.
            shrank = shrank || received < lastReceived;
            lastReceived = received;
            lastTotal = total;
            return ProgressAnswer::Continue;
        });

    ASSERT_TRUE(result.succeeded()) << result.detail;
    EXPECT_EQ(result.code, 0u);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two megabytes of binary data.
    EXPECT_TRUE(readFile(target) == megabyte()) << "the file differs from what the server sent";
    EXPECT_FALSE(stdfs::exists(target + ".part"));
    EXPECT_FALSE(shrank);
    EXPECT_EQ(lastReceived, megabyte().size());
    EXPECT_EQ(lastTotal, megabyte().size());
}

TEST_F(DownloadTest, HttpErrorsFailWithTheirCodesAndWriteNothing) {
    struct StatusCase {
        int status;
        std::uint32_t code;
    };
    // The first code is written as a number to pin its value, not just its name. Statuses 404 and
    // 410 share one code, and 400, 500 and 503 share the general download failure.
    const StatusCase cases[] = {
        {404, 0x800C0005},
        {410, code::resourceNotFound},
        {401, code::authenticationRequired},
        {403, code::accessDenied},
        {400, code::downloadFailure},
        {500, code::downloadFailure},
        {503, code::downloadFailure},
    };
    for (const StatusCase& c : cases) {
        // A name of its own for each status, so a file left by one case can't be blamed on
        // another.
        const std::string target = dir.file("error" + std::to_string(c.status) + ".txt");
        const DownloadResult result =
            downloadToFile(server.url("/status/" + std::to_string(c.status)), target);
        EXPECT_EQ(result.code, c.code) << c.status;
        EXPECT_FALSE(result.text.empty()) << c.status;
        EXPECT_EQ(result.detail, "HTTP " + std::to_string(c.status));
        expectNothingAt(target);
    }
}

TEST_F(DownloadTest, AnUnknownPathIs404) {
    // No route matches this path, so the 404 comes from the server library itself and not from the
    // status route.
    const std::string target = dir.file("nothing.gif");
    const DownloadResult result = downloadToFile(server.url("/nothing.gif"), target);
    EXPECT_EQ(result.code, 0x800C0005u);
    expectNothingAt(target);
}

TEST_F(DownloadTest, AnAbortFromProgressEndsWithEAbortAndNoFile) {
    const std::string target = dir.file("big.bin");
    int callsAfterAbort = 0;
    bool abortSent = false;
    const DownloadResult result =
        downloadToFile(server.url("/big.bin"), target, [&](std::uint64_t received, std::uint64_t) {
            if (abortSent) {
                ++callsAfterAbort;
            }
            // Calls may come before the first byte. Waiting for received > 0 aborts a transfer
            // that is under way, when there is partial data to clean up.
            if (received > 0) {
                abortSent = true;
                return ProgressAnswer::Abort;
            }
            return ProgressAnswer::Continue;
        });

    // The number is spelled out to pin the value of the abort code.
    EXPECT_EQ(result.code, 0x80004004u);
    EXPECT_TRUE(result.aborted());
    EXPECT_EQ(callsAfterAbort, 0);
    expectNothingAt(target);
}

TEST_F(DownloadTest, AnExistingTargetIsReplacedOnlyOnSuccess) {
    struct ReplaceCase {
        const char* path;
        bool abort;
        std::uint32_t code;
        const char* content;
    };
    const ReplaceCase cases[] = {
        {"/new.txt", false, code::ok, "new content"},
        {"/status/404", false, code::resourceNotFound, "old content"},
        {"/status/500", false, code::downloadFailure, "old content"},
        {"/big.bin", true, code::aborted, "old content"},
    };
    for (const ReplaceCase& c : cases) {
        const std::string target = dir.file("kept.txt");
        // Written anew in every round, because the successful case replaces the content and the
        // later ones expect the old text.
        writeFile(target, "old content");
        const DownloadResult result =
            downloadToFile(server.url(c.path), target, [&](std::uint64_t received, std::uint64_t) {
                // The abort waits for the first bytes, so the old file has to survive a transfer
                // that had already begun.
                return c.abort && received > 0 ? ProgressAnswer::Abort : ProgressAnswer::Continue;
            });
        EXPECT_EQ(result.code, c.code) << c.path;
        EXPECT_EQ(readFile(target), c.content) << c.path;
        EXPECT_FALSE(stdfs::exists(target + ".part")) << c.path;
    }
}

TEST_F(DownloadTest, SpacesBackslashesAndUmlautsAreSentEncoded) {
    // The server answers any path it is asked for with that path, as it decoded it.
    LoopbackServer echo([](httplib::Server& routes) {
        routes.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.path, "text/plain");
        });
    });
    const std::string target = dir.file("echo.txt");
    // A hex escape in a C++ string takes in all hex digits that follow; here '.' and 'n' end it,
    // so changing the letter after \xA4 could change the byte.
    const DownloadResult result =
        downloadToFile(echo.url("//Factory//U\\a b \xC3\xA4.wbp?u_id=J\xC3\xA4n K"), target);

    ASSERT_TRUE(result.succeeded()) << result.detail;
    ASSERT_EQ(echo.targets().size(), 1u);
    // The raw target shows what was sent: the backslash became '/', each space %20 and the two
    // bytes of the umlaut %C3%A4, while the doubled slashes stayed.
    EXPECT_EQ(echo.targets()[0], "//Factory//U/a%20b%20%C3%A4.wbp?u_id=J%C3%A4n%20K");
    // The body is the decoded path without the query, so the escapes are shown to lead back to the
    // original name.
    EXPECT_EQ(readFile(target), "//Factory//U/a b \xC3\xA4.wbp");
}

TEST_F(DownloadTest, AsksTheServerItselfNeverACacheOrProxy) {
    // A proxy named by the environment would refuse the connection: the download must not use it.
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
    setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    const DownloadResult result = downloadToFile(server.url("/new.txt"), dir.file("new.txt"));
    // Removed before the first assertion: ASSERT_TRUE leaves the test on failure and would let the
    // variables reach later tests in this process.
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("ALL_PROXY");

    ASSERT_TRUE(result.succeeded()) << result.detail;
    ASSERT_EQ(server.headers().size(), 1u);
    // A copy: the server hands out its record by value.
    const httplib::Headers headers = server.headers()[0];
    const auto value = [&](const std::string& name) {
        const auto found = headers.find(name);
        // A missing header yields a visible text instead of an empty string, which makes the
        // failure message clear.
        return found == headers.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(value("Cache-Control"), "no-cache");
    EXPECT_EQ(value("Pragma"), "no-cache");
}

TEST_F(DownloadTest, FollowsRedirects) {
    const std::string target = dir.file("moved.txt");
    const DownloadResult result = downloadToFile(server.url("/moved"), target);
    ASSERT_TRUE(result.succeeded()) << result.detail;
    // The content of the second address lands under the name given for the first.
    EXPECT_EQ(readFile(target), "new content");
}

TEST_F(DownloadTest, AnAnswerLaterThanTheTotalTimeoutIsATimeout) {
    const std::string target = dir.file("slow.txt");
    DownloadOptions options;
    // Far below the 10 seconds the route may wait. The bound of 5 seconds on the measured time
    // lies between the two, so it tells a real timeout from waiting for the late answer.
    options.totalTimeout = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    const DownloadResult result = downloadToFile(server.url("/slow"), target, {}, options);
    const auto took = std::chrono::steady_clock::now() - start;
    // Called after the time is taken, so the release can't shorten what is measured; it lets the
    // stalled handler end right away.
    releaseSlow();

    EXPECT_EQ(result.code, code::connectionTimeout);
    EXPECT_LT(took, std::chrono::seconds(5));
    expectNothingAt(target);
}

TEST_F(DownloadTest, AnAbortIsSeenWhileTheServerIsSilent) {
    const std::string target = dir.file("slow.txt");
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    const DownloadResult result =
        downloadToFile(server.url("/slow"), target, [&](std::uint64_t, std::uint64_t) {
            // No data arrives during these calls, so reaching the third one shows that progress is
            // reported repeatedly while waiting. An abort seen only when bytes arrive would break
            // the 5 second bound.
            return ++calls >= 3 ? ProgressAnswer::Abort : ProgressAnswer::Continue;
        });
    const auto took = std::chrono::steady_clock::now() - start;
    releaseSlow();

    EXPECT_EQ(result.code, code::aborted);
    EXPECT_LT(took, std::chrono::seconds(5));
    expectNothingAt(target);
}

TEST_F(DownloadTest, TwoDownloadsAtOnceEachArriveWhole) {
    DownloadResult first;
    DownloadResult second;
    std::thread one([&] { first = downloadToFile(server.url("/big.bin"), dir.file("one.bin")); });
    std::thread two([&] { second = downloadToFile(server.url("/big.bin"), dir.file("two.bin")); });
    // Both joins must come before the results are read; until then the threads may still be
    // writing to them.
    one.join();
    two.join();

    ASSERT_TRUE(first.succeeded()) << first.detail;
    ASSERT_TRUE(second.succeeded()) << second.detail;
    EXPECT_TRUE(readFile(dir.file("one.bin")) == megabyte());
    EXPECT_TRUE(readFile(dir.file("two.bin")) == megabyte());
}

TEST_F(DownloadTest, TheTargetPathIsResolvedAsAWindowsPath) {
    stdfs::create_directory(dir.path() / "Pics");
    // The folder on disk is "Pics", so the download has to treat the backslash as a separator and
    // match the folder name regardless of case.
    const DownloadResult result = downloadToFile(server.url("/new.txt"), dir.file("PICS\\kiwi.gif"));
    ASSERT_TRUE(result.succeeded()) << result.detail;
    EXPECT_EQ(readFile(dir.path() / "Pics" / "kiwi.gif"), "new content");
}

TEST_F(DownloadTest, LocalWriteFailuresMapToTheirCodesAndLeaveNothing) {
    {
        const std::string target = dir.file("missing-folder/new.txt");
        const DownloadResult result = downloadToFile(server.url("/new.txt"), target);
        EXPECT_EQ(result.code, code::pathNotFound);
        // This block must come before the next one, whose download would add a request to the same
        // server's record.
        EXPECT_TRUE(server.targets().empty())
            << "the server was asked although the file could not be written";
    }
    {
        const std::string target = dir.file("full.bin");
        // The limit of 64 KiB lies below the megabyte being sent, so writing fails partway
        // through. It is declared inside the block to last for this download alone.
        const testsupport::FileSizeLimit limit(64 * 1024);
        const DownloadResult result = downloadToFile(server.url("/big.bin"), target);
        EXPECT_EQ(result.code, code::diskFull);
        expectNothingAt(target);
    }
}

// A port where nothing listens: a socket bound to it but never listening refuses every connection.
class RefusingPort {
public:
    // The address starts zeroed, so port 0 asks the system for a free port and getsockname then
    // reads back the one chosen. Keeping the socket open holds the port, so no other process can
    // start listening there. If binding fails the port stays 0.
    RefusingPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // The object owns its descriptor; a copy would close it a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    ~RefusingPort() { ::close(m_socket); }

    int port() const { return m_port; }

private:
    int m_socket;
    int m_port {0};
};

TEST(DownloadFailure, ARefusedConnectionIsCannotConnect) {
    const RefusingPort port;
    // Stops the test if no port was bound, since port 0 wouldn't test a refused connection.
    ASSERT_GT(port.port(), 0);
    const TempDir dir;
    const std::string target = dir.file("x.txt");
    const DownloadResult result =
        downloadToFile("http://127.0.0.1:" + std::to_string(port.port()) + "/x.txt", target);
    EXPECT_EQ(result.code, 0x800C0004u);
    EXPECT_EQ(result.text, "Cannot connect to the server.");
    EXPECT_FALSE(stdfs::exists(target));
    EXPECT_FALSE(stdfs::exists(target + ".part"));
}

TEST(DownloadFailure, UrlsThatCannotBeFetchedAreRefusedBeforeAnyFileIsMade) {
    struct UrlCase {
        const char* url;
        std::uint32_t code;
    };
    // A missing scheme or host makes the address invalid, while a well-formed one with a scheme
    // other than HTTP gets its own code. The file address matters most: local files must not be
    // readable through a download.
    const UrlCase cases[] = {
        {"", code::invalidUrl},
        {"no scheme here/x.txt", code::invalidUrl},
        {"http://", code::invalidUrl},
        {"ftp://127.0.0.1/x.txt", code::unknownProtocol},
        {"file:///etc/passwd", code::unknownProtocol},
        {"nosuchscheme://127.0.0.1/x.txt", code::unknownProtocol},
    };
    const TempDir dir;
    const std::string target = dir.file("x.txt");
    for (const UrlCase& c : cases) {
        const DownloadResult result = downloadToFile(c.url, target);
        EXPECT_EQ(result.code, c.code) << c.url;
        EXPECT_FALSE(result.text.empty()) << c.url;
        EXPECT_FALSE(stdfs::exists(target)) << c.url;
        EXPECT_FALSE(stdfs::exists(target + ".part")) << c.url;
    }
}

} // namespace
