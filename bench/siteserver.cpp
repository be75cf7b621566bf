// Static page requests over loopback: the site server (normalisation, routing, case-insensitive
// data index, request log) against a bare cpp-httplib server whose one handler reads the same file,
// both with the same connection settings and a keep-alive client. Last line: "server/bare ratio: X"
// (time per request).

#include "BenchRatio.h"

#include "tools/siteserver/SiteServer.h"

#include "platform/TemporaryFolder.h"
#include "platform/WholeFile.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr const char* page = "/StarterPackHelp.html";
// The site server's own setting, given to the bare one too: the ratio is the cost of our handler.
constexpr std::size_t keepAliveRequests = 1000;

const std::string pagePath = std::string(DEDU_SITE_DIR) + page;

class SiteServerRunning {
public:
    SiteServerRunning()
        : m_work((std::filesystem::temp_directory_path() / "dedu-bench-").string()),
          m_server(siteserver::SiteServerOptions {
              DEDU_SITE_DIR, m_work.path() + "/state.json", m_work.path() + "/siteserver.log", {}, {}, {}}) {
        m_port = m_server.bind(0);
        if (m_port < 0) {
            std::abort();
        }
        m_thread = std::thread([this] { m_server.run(); });
    }
    ~SiteServerRunning() {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    platform::fs::TemporaryFolder m_work;
    siteserver::SiteServer m_server;
    int m_port {-1};
    std::thread m_thread;
};

class BareServerRunning {
public:
    BareServerRunning() {
        m_server.set_keep_alive_max_count(keepAliveRequests);
        m_server.set_tcp_nodelay(true);
        m_server.Get(page, [](const httplib::Request&, httplib::Response& response) {
            response.set_content(platform::fs::readFile(pagePath).value_or(std::string()),
                                 "text/html; charset=utf-8");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~BareServerRunning() {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    int m_port {-1};
    std::thread m_thread;
};

void requestPages(benchmark::State& state, int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        const auto answer = client.Get(page);
        if (!answer || answer->status != 200 || answer->body.empty()) {
            state.SkipWithError("the page did not arrive");
            break;
        }
        benchmark::DoNotOptimize(answer->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SiteServer(benchmark::State& state) {
    static SiteServerRunning server;
    requestPages(state, server.port());
}
BENCHMARK(BM_SiteServer)->UseRealTime();

void BM_BareServer(benchmark::State& state) {
    static BareServerRunning server;
    requestPages(state, server.port());
}
BENCHMARK(BM_BareServer)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_SiteServer", "BM_BareServer", "server/bare");
}
