#include "tools/siteserver/SiteServer.h"

#include "tools/siteserver/DataFiles.h"
#include "tools/siteserver/SiteContext.h"
#include "tools/siteserver/SitePath.h"
#include "tools/siteserver/SiteRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace siteserver {

namespace {

// Connections the program's page windows keep open between page loads.
constexpr std::size_t keepAliveRequests = 1000;

// The state file's state; without a state file, the seed's, written at the first change, so that
// later runs keep what the user did instead of seeding again.
SiteState initialState(const SiteServerOptions& options) {
    std::error_code error;
    if (options.seed.empty() || std::filesystem::exists(options.state, error)) {
        return SiteState::load(options.state);
    }
    if (!std::filesystem::is_regular_file(options.seed, error)) {
        throw std::runtime_error("no seed file " + options.seed.string());
    }
    SiteState state = SiteState::load(options.seed);
    state.markChanged();
    return state;
}

} // namespace

SiteServer::SiteServer(SiteServerOptions options)
    : m_options(std::move(options)), m_data(m_options.data), m_messages(m_data),
      m_library(TypeLibrary::load(m_options.data / "library")), m_log(m_options.log),
      m_clock(m_options.clockFile), m_state(initialState(m_options)),
      m_http(std::make_unique<httplib::Server>()) {
    registerSiteRoutes(m_router);
    m_http->set_keep_alive_max_count(keepAliveRequests);
    m_http->set_tcp_nodelay(true);
    m_http->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    });
    // cpp-httplib 0.11 refuses a target with a second "?" as a bad request before any handler
    // runs, yet the factory's start page sends "?…?…". The refusal reaches the error handler with
    // the method and target already read (no headers): answer those requests here.
    m_http->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (response.status == 400 && request.headers.empty() && request.method == "GET" &&
                std::count(request.target.begin(), request.target.end(), '?') > 1) {
                response.status = 200;
                answer(request, response);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }));
}

SiteServer::~SiteServer() = default;

int SiteServer::bind(int port) {
    const int bound =
        port == 0 ? m_http->bind_to_any_port(host) : (m_http->bind_to_port(host, port) ? port : -1);
    if (bound > 0) {
        std::string base = m_options.basePath;
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        if (!base.empty() && base.front() != '/') {
            base.insert(base.begin(), '/');
        }
        const std::lock_guard lock(m_stateMutex);
        m_siteAddress = std::string("http://") + host + ":" + std::to_string(bound) + base;
    }
    return bound;
}

void SiteServer::run() {
    if (!m_stopRequested) {
        m_http->listen_after_bind();
    }
    m_finished = true;
    saveState();
}

void SiteServer::stop() {
    m_stopRequested = true;
    // cpp-httplib ignores a stop that comes before its listening loop runs (a SIGTERM just after
    // start): wait for the loop, or for run() to have ended without one.
    while (!m_http->is_running() && !m_finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_http->stop();
}

bool SiteServer::saveState() {
    const std::lock_guard lock(m_stateMutex);
    try {
        m_state.save(m_options.state);
        return true;
    } catch (const std::exception& error) {
        std::cerr << "siteserver: " << error.what() << std::endl;
        return false;
    }
}

SiteResponse SiteServer::handle(std::string_view target) {
    const std::size_t question = target.find('?');
    SiteRequest request;
    request.target = std::string(target);
    request.path = normaliseSitePath(target.substr(0, question), m_options.basePath);
    if (question != std::string_view::npos) {
        request.query = QueryParams::parse(target.substr(question + 1));
    }
    if (const SiteHandler* handler = m_router.find(request)) {
        const std::lock_guard lock(m_stateMutex);
        SiteContext context(m_state, m_data, m_messages, m_library, m_clock,
                            m_options.state.parent_path() / "packages", m_siteAddress);
        SiteResponse response = (*handler)(request, context);
        if (m_state.takeChanged()) {
            try {
                m_state.save(m_options.state);
            } catch (const std::exception& error) {
                std::cerr << "siteserver: " << error.what() << std::endl;
            }
        }
        return response;
    }
    // Data files need no lock: the index is fixed at start.
    return serveDataFile(m_data, request.path);
}

void SiteServer::answer(const httplib::Request& request, httplib::Response& response) {
    SiteResponse answer = handle(request.target);
    response.status = answer.status;
    if (!answer.location.empty()) {
        response.set_header("Location", answer.location);
    }
    // No page is kept on disk by the browser: the site's addresses carry accounts.
    response.set_header("Cache-Control", "no-store");
    if (!answer.body.empty() || !answer.contentType.empty()) {
        response.set_content(answer.body, answer.contentType);
    }
    m_log.write(request.method, request.target, answer.status);
}

} // namespace siteserver
