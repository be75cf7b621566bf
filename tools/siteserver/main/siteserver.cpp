// siteserver [--port P] [--data DIR] [--state FILE] [--base PATH] [--seed FILE] [--clock FILE]: the stand-in
// site server on 127.0.0.1. Its first line on standard output is "listening on http://127.0.0.1:<port>"; it
// logs requests to "siteserver.log" in the working folder and ends on SIGTERM or SIGINT, state written. A
// seed (a state file of the same form) is the first state when the state file does not exist yet. A clock
// file holds the date ("yyyy-mm-dd") or the moment ("yyyy-mm-dd hh:mm:ss") the server takes for now.

#include "tools/siteserver/SiteServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

constexpr const char* usage =
    "usage: siteserver [--port P] [--data DIR] [--state FILE] [--base PATH] [--seed FILE] [--clock FILE]\n";
constexpr const char* defaultStateFile = "siteserver-state.json";
constexpr const char* logFile = "siteserver.log";

struct CommandLine {
    int port {0};
    siteserver::SiteServerOptions options;
};

bool parse(int argc, char** argv, CommandLine& line) {
    line.options.data = DEDU_SITE_DIR;
    line.options.state = defaultStateFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) {
                return false;
            }
            line.port = static_cast<int>(port);
        } else if (option == "--data") {
            line.options.data = value;
        } else if (option == "--state") {
            line.options.state = value;
        } else if (option == "--base") {
            line.options.basePath = value;
        } else if (option == "--seed") {
            line.options.seed = value;
        } else if (option == "--clock") {
            line.options.clockFile = std::filesystem::absolute(value);
        } else {
            return false;
        }
    }
    line.options.state = std::filesystem::absolute(line.options.state);
    line.options.log = std::filesystem::absolute(logFile);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (!parse(argc, argv, line)) {
        std::cerr << usage;
        return 2;
    }
    // Every thread started from here on leaves the two signals to the one that waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        siteserver::SiteServer server(line.options);
        const int port = server.bind(line.port);
        if (port < 0) {
            std::cerr << "siteserver: cannot listen on " << siteserver::SiteServer::host << ":" << line.port
                      << "\n";
            return 1;
        }
        std::cout << "listening on http://" << siteserver::SiteServer::host << ":" << port << std::endl;

        std::thread waiter([&server, &stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        server.run();
        // When the server ended of itself, the waiter still waits: wake it.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "siteserver: " << error.what() << "\n";
        return 1;
    }
}
