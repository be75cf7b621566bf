#pragma once
// The program as a user starts it for a level-1 game (the quick launch), in a copy of the demo
// installation whose game settings are the content's own, changed as the test asks: it takes the
// game's picture after two seconds of game time and ends. Needs DEDU_PROGRAM, DEDU_DEMO_DIR and
// DEDU_CONTENT_DIR from the test target.

#include "support/ProgramProcess.h"
#include "support/TempDir.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace arenatest {

struct ArenaProgramRun {
    bool ended {false};
    int status {-1};
    bool succeeded() const { return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// prepare gets the game folder's settings file of the copy before the program starts.
inline ArenaProgramRun
runArenaProgram(const std::filesystem::path& shot,
                const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    const testsupport::TempDir install;
    const testsupport::TempDir profile;
    const testsupport::TempDir runtime;
    const testsupport::TempDir work;
    // The game writes into its installation: it plays in a copy.
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path settings = install.path() / "WUBNovaWar" / "WUBNovaWar.ini";
    std::filesystem::copy_file(DEDU_CONTENT_DIR "/WUBNovaWar/WUBNovaWar.ini", settings,
                               std::filesystem::copy_options::overwrite_existing);
    if (prepare) {
        prepare(settings);
    }
    const std::string root = install.path().string();
    std::ofstream(profile.file("profile.ini"))
        << "[InstallUS]\nQuorvanaPath=" << root << "\nLocalServerDataPath=" << root
        << "\nSkinFullFileName=" << root
        << "/Skin/MirabelQV600_800/skin.ini\nstarterModule=Album\nUser_id=demo\n";
    std::filesystem::create_directories(shot.parent_path());
    ::setenv("DEDU_ARENA_LEVEL", "1", 1);
    ::setenv("DEDU_SCREENSHOT", shot.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const pid_t program =
        testsupport::startProgram(DEDU_PROGRAM, work.path(), profile.path(), runtime.path());
    ::unsetenv("DEDU_ARENA_LEVEL");
    ::unsetenv("DEDU_SCREENSHOT");
    ArenaProgramRun run;
    run.ended = testsupport::waitForExit(program, std::chrono::seconds(120), run.status);
    if (!run.ended) {
        testsupport::stopProgram(program, std::chrono::seconds(10));
    }
    return run;
}

} // namespace arenatest
