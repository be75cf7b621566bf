#pragma once
// The stand-in site server: cpp-httplib on 127.0.0.1 with one catch-all handler that normalises
// each request, runs its route (under the state lock) or serves a data file, logs it with the
// passwords masked, and writes the state after every change.

#include "tools/siteserver/DataFolder.h"
#include "tools/siteserver/RequestLog.h"
#include "tools/siteserver/SiteClock.h"
#include "tools/siteserver/SiteResponse.h"
#include "tools/siteserver/SiteRouter.h"
#include "tools/siteserver/SiteState.h"
#include "tools/siteserver/TypeLibrary.h"
#include "tools/siteserver/UsersMessages.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace siteserver {

struct SiteServerOptions {
    // The site's data: pages, pictures, message tables.
    std::filesystem::path data;
    // The state file (JSON); built packages go to "packages" beside it.
    std::filesystem::path state;
    // The request log; empty for standard error.
    std::filesystem::path log;
    // The path of homeSiteUrl when it has one ("/dedu"), removed from every request path.
    std::string basePath;
    // A state file of the same form to start from when the state file does not exist yet (the
    // demo's account with characters waiting); empty for a fresh state.
    std::filesystem::path seed;
    // A file holding today's date ("yyyy-mm-dd") or the moment ("yyyy-mm-dd hh:mm:ss"), read at
    // each request; empty for the local clock. Tests cross midnight by rewriting it.
    std::filesystem::path clockFile;
};

class SiteServer {
public:
    // Only loopback: the protocol carries passwords in plain GET queries.
    static constexpr const char* host = "127.0.0.1";

    // Reads the state file, or the seed when there is none yet, and indexes the data folder;
    // throws std::runtime_error on a damaged state file or a seed that cannot be read.
    explicit SiteServer(SiteServerOptions options);
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;
    ~SiteServer();

    // Binds host:port, port 0 taking a free one; the port, or -1 when it cannot. From then on the
    // routes know the server's address.
    int bind(int port);
    // Serves until stop() (from any thread), then writes the state.
    void run();
    // Ends run(); waits for it to have started serving when it has not yet.
    void stop();

    // The answer to one request target (path and query as they arrived), as a connection gets it.
    SiteResponse handle(std::string_view target);

    // Writes the state file now; false (with a line on standard error) when it cannot.
    bool saveState();

private:
    void answer(const httplib::Request& request, httplib::Response& response);

    SiteServerOptions m_options;
    DataFolder m_data;
    UsersMessages m_messages;
    TypeLibrary m_library;
    SiteRouter m_router;
    RequestLog m_log;
    SiteClock m_clock;
    // "http://127.0.0.1:<port>" + the base path, once bound.
    std::string m_siteAddress;
    std::mutex m_stateMutex;
    SiteState m_state;
    std::unique_ptr<httplib::Server> m_http;
    std::atomic<bool> m_stopRequested {false};
    std::atomic<bool> m_finished {false};
};

} // namespace siteserver
