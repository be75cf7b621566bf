#pragma once
// The real siteserver program for tests: started on a free loopback port in a fresh working folder
// (its state file and request log live there), reached with a cpp-httplib client, and stopped with
// SIGTERM at the end.

#include "support/TempDir.h"

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class SiteServerProcess {
public:
    // Starts the server on --port 0 with --state in the working folder, when data is given
    // --data data (else the demo site data of the build), and the further options given. Throws
    // when it does not come up.
    explicit SiteServerProcess(const std::filesystem::path& workingFolder,
                               const std::optional<std::filesystem::path>& data = std::nullopt,
                               const std::vector<std::string>& options = {});
    SiteServerProcess(const SiteServerProcess&) = delete;
    SiteServerProcess& operator=(const SiteServerProcess&) = delete;
    ~SiteServerProcess();

    int port() const { return m_port; }
    // The first line the program printed.
    const std::string& firstLine() const { return m_firstLine; }

    // GET target exactly as given (no encoding by the client), no redirect following.
    httplib::Result get(const std::string& target);

    // SIGTERM and wait; the exit status (-1 when it did not exit normally).
    int stop();

    std::filesystem::path stateFile() const { return m_workingFolder / "state.json"; }
    std::filesystem::path logFile() const { return m_workingFolder / "siteserver.log"; }

private:
    std::filesystem::path m_workingFolder;
    int m_pid {-1};
    int m_stdout {-1};
    int m_port {0};
    std::string m_firstLine;
    std::optional<httplib::Client> m_client;
};

// A test's own working folder and server, started fresh for each test.
class SiteServerTest {
public:
    explicit SiteServerTest(const std::optional<std::filesystem::path>& data = std::nullopt)
        : server(folder.path(), data) {}

    TempDir folder;
    SiteServerProcess server;
};

} // namespace testsupport
