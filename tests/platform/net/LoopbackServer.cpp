/*
 * Records a request before its route answers it, then lets normal routing go on. Server threads
 * append to the lists while tests read copies, so one mutex guards both. The port is bound before
 * the thread starts, and construction ends once the server is running.
 */
#include "LoopbackServer.h"

#include "support/Wait.h"

#include <stdexcept>

namespace testsupport {

LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        const std::lock_guard lock(m_mutex);
        m_targets.push_back(request.target);
        m_headers.push_back(request.headers);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(m_server);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("the loopback server found no port");
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    if (!waitUntil([this] { return m_server.is_running(); })) {
        // A throwing constructor skips the destructor, and destroying a thread that is still
        // joinable would terminate the process.
        m_server.stop();
        m_thread.join();
        throw std::runtime_error("the loopback server did not start");
    }
}

LoopbackServer::~LoopbackServer() {
    m_server.stop();
    m_thread.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackServer::targets() const {
    const std::lock_guard lock(m_mutex);
    return m_targets;
}

std::vector<httplib::Headers> LoopbackServer::headers() const {
    const std::lock_guard lock(m_mutex);
    return m_headers;
}

} // namespace testsupport
