// Time from starting the program to the first paint of its main frame, against the same for a
// program that shows one bare frame. Needs a display (run it under xvfb-run) and the demo
// installation of the build.

#include "BenchRatio.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the program, waits for its "first paint" line and for its end; false when it gave none.
bool runToFirstPaint(const std::string& program) {
    int out[2];
    if (::pipe(out) != 0) {
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string seen;
    char buffer[256];
    ssize_t n = 0;
    while (seen.find("first paint") == std::string::npos && (n = ::read(out[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seen.find("first paint") != std::string::npos;
}

void startTimed(benchmark::State& state, const std::string& program) {
    for (auto _ : state) {
        if (!runToFirstPaint(program)) {
            state.SkipWithError(("no first paint from " + program).c_str());
            return;
        }
    }
}

void BM_Dedu(benchmark::State& state) {
    startTimed(state, DEDU_PROGRAM);
}
BENCHMARK(BM_Dedu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareFrame(benchmark::State& state) {
    startTimed(state, BARE_PROGRAM);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("startup needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    // A profile of its own that points at the demo installation.
    const std::string profile = (std::filesystem::temp_directory_path() / "dedu-bench-startup").string();
    std::filesystem::create_directories(profile);
    std::ofstream(profile + "/profile.ini")
        << "[InstallUS]\nQuorvanaPath=" DEMO_DIR "\nSkinFullFileName=" DEMO_DIR
           "/Skin/MirabelQV600_800/skin.ini\nLanguage=English\n";
    ::setenv("DEDU_CONFIG_HOME", profile.c_str(), 1);
    ::setenv("DEDU_REPORT_FIRST_PAINT", "1", 1);
    ::setenv("DEDU_NO_DIALOGS", "1", 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    const int result = bench::runWithRatio(argc, argv, "BM_Dedu", "BM_BareFrame", "startup/bare");
    std::filesystem::remove_all(profile);
    return result;
}
