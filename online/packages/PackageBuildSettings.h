#pragma once
// What one local package build takes from its surroundings: folders, clock, random draws, the
// user's level, the pause between descriptor keys, and where progress and failures go.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct PackageBuildSettings {
    // The descriptor's keys are gathered with a pause before each key (and before each retry of
    // the write), as the settings writer of the original platform needed; tests and benchmarks set
    // it to 0.
    static constexpr std::chrono::milliseconds defaultKeyPause {50};
    // A key that still cannot be written after this many retries fails the build.
    static constexpr int keyWriteRetries = 3;

    // Folder of the server tables; empty: the tables' default folder.
    std::string dataFolder;
    // Folder of the per-user profile that holds `j704`; empty: the user's own profile.
    std::string profileFolder;
    std::chrono::milliseconds keyPause {defaultKeyPause};
    // Seconds since 1970; empty: the system clock.
    std::function<std::int64_t()> now;
    // One draw in 0..32767; empty: the builder's own generator, seeded once per process.
    std::function<int()> draw;
    // The user's current level, taken when the build is set up (the worker reads no root state).
    int level {1};
    // Percentages 15, 25, 37 and 50; empty: none reported.
    std::function<void(int)> progress;
    // Shows the failure text; empty: a message box captioned "WUBFactory".
    std::function<void(const std::string&)> reportFailure;

    // Data folder and level from the running root controller, when there is one.
    static PackageBuildSettings fromRoot();
};
