// Resident memory of the hub with the demo collection open on its largest series (every viewer
// of the page loaded and drawn), against the bare frame of bench_startup_bare. Needs a display
// (run it under xvfb-run) and the demo installation of the build. Last line: "hub/bare memory
// ratio: X".

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The process's resident set in kB, from /proc; 0 when it cannot be read.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// Resident kB of the process's mappings of the GL driver's files (Mesa's drivers and the LLVM
// that its software renderer compiles shaders with): on a display without a GPU this is most of
// what the 3D views cost, and it differs widely between machines.
long glDriverKb(pid_t pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool driver = false;
    long total = 0;
    while (std::getline(smaps, line)) {
        // A mapping's header line ("start-end perms offset dev inode path") against its fields
        // ("Name:  value").
        const auto space = line.find(' ');
        if (space != std::string::npos && space > 0 && line[space - 1] != ':') {
            driver = line.find("libLLVM") != std::string::npos || line.find("_dri.so") != std::string::npos ||
                     line.find("libgallium") != std::string::npos;
        } else if (driver && line.rfind("Rss:", 0) == 0) {
            total += std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    return total;
}

// Waits at least `least`, then until the resident set has not grown for two seconds (or the
// limit passed); answers the largest resident set seen.
long settledKb(pid_t pid, std::chrono::seconds least, std::chrono::seconds limit) {
    const auto begin = std::chrono::steady_clock::now();
    long last = residentKb(pid);
    auto steadySince = begin;
    while (std::chrono::steady_clock::now() < begin + limit) {
        std::this_thread::sleep_for(100ms);
        wxYield();
        const long now = residentKb(pid);
        if (now > last) {
            last = now;
            steadySince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() > begin + least &&
                   std::chrono::steady_clock::now() - steadySince > 2s) {
            break;
        }
    }
    return last;
}

pid_t start(const char* program) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("hub_memory needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "dedu-bench-memory";
    std::filesystem::create_directories(scratch / "runtime");
    std::ofstream(scratch / "profile.ini")
        << "[InstallUS]\nQuorvanaPath=" DEMO_DIR "\nSkinFullFileName=" DEMO_DIR
           "/Skin/MirabelQV600_800/skin.ini\nLanguage=English\n";
    ::setenv("DEDU_CONFIG_HOME", scratch.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    ::setenv("DEDU_NO_DIALOGS", "1", 1);
    ::setenv("BARE_STAY", "1", 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        return 1;
    }

    const pid_t bare = start(BARE_PROGRAM);
    const long bareKb = settledKb(bare, 2s, 30s);
    stop(bare);

    const pid_t hub = start(DEDU_PROGRAM);
    // Past the splash and its music, with the frame on the screen.
    const long entranceKb = settledKb(hub, 8s, 60s);
    // The largest demo series is the first in the tree: its row, in the frame at the screen's
    // top-left corner, opens its page.
    wxUIActionSimulator pointer;
    pointer.MouseMove(120, 165);
    wxYield();
    pointer.MouseClick();
    const long hubKb = settledKb(hub, 5s, 60s);
    const long driverKb = glDriverKb(hub);
    stop(hub);
    std::filesystem::remove_all(scratch);

    if (bareKb == 0 || hubKb == 0) {
        std::printf("hub/bare memory ratio: unavailable\n");
        return 1;
    }
    std::printf(
        "bare frame: %.1f MB resident\nhub on its entrance: %.1f MB\nhub on its largest series: %.1f MB\n"
        "  of which the GL driver's files: %.1f MB\n",
        bareKb / 1024.0, entranceKb / 1024.0, hubKb / 1024.0, driverKb / 1024.0);
    std::printf("hub/bare memory ratio: %.2f\n", static_cast<double>(hubKb) / static_cast<double>(bareKb));
    wxEntryCleanup();
    return 0;
}
