#pragma once
// An HTTP server for download tests: cpp-httplib on 127.0.0.1 and a free port, running on its own
// thread for as long as the object lives, remembering every request as it arrived.

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
public:
    // routes registers the handlers on the server before it starts listening.
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path, path as given.
    std::string url(const std::string& path) const;

    // The request targets (path and query) as they came over the wire, and the headers of each.
    std::vector<std::string> targets() const;
    std::vector<httplib::Headers> headers() const;

private:
    httplib::Server m_server;
    int m_port {-1};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::vector<httplib::Headers> m_headers;
};

} // namespace testsupport
