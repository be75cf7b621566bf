// Two hundred effect sounds started by a game's sound manager, one SoundEv each, and taken away
// by its sweep, against bare OpenAL starting two hundred sources on one buffer and deleting them.
// Runs on OpenAL's null driver, which mixes in real time like a sound card: the copies are
// stopped outside the measure so that the sweep finds them ended, as it does two seconds later in
// a game. The last line is "effects/bare ratio: X".

#include "BenchRatio.h"

#include "arena/game/VGGame.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "arena_presentation/sound/SoundManager.h"
#include "core/events/PresentationEvents.h"
#include "platform/audio/AudioContext.h"
#include "platform/audio/WaveFile.h"

#include <AL/al.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int effectCount = 200;
// The SoundEv kinds that play an effect.
constexpr int firstKind = 1;
constexpr int lastKind = 14;

void BM_EffectsAndSweep(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dedu-bench-sound";
    std::filesystem::create_directories(folder / "WUBNovaWar");
    VGGame game(nullptr, (folder / "WUBNovaWar").string() + "/",
                withArenaPresentation(withArenaMechanics({})));
    SoundManager sound(DEMO_DIR "/WUBNovaWar/", game, nullptr,
                       [](bool, std::unique_ptr<platform::audio::SoundDevice>& device) {
                           device = platform::audio::SoundDevice::openDefault();
                           return 0;
                       });
    if (!platform::audio::AudioContext::shared().available()) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    // No game is the running one, so the events carry no receivers: each plays one copy.
    for (auto _ : state) {
        for (int i = 0; i < effectCount; ++i) {
            SoundEv event(firstKind + i % (lastKind - firstKind + 1));
            sound.execEvent(event);
        }
        state.PauseTiming();
        if (sound.playing().size() != static_cast<std::size_t>(effectCount)) {
            state.SkipWithError("an effect did not start");
            break;
        }
        for (const auto& copy : sound.playing()) {
            copy->stop();
        }
        state.ResumeTiming();
        sound.sweep();
    }
    benchmark::DoNotOptimize(sound.playing().size());
}

void BM_BareSources(benchmark::State& state) {
    if (!platform::audio::AudioContext::shared().available()) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    const auto image = platform::audio::WaveFile::loadImage(DEMO_DIR "/WUBNovaWar/Sounds/MissileFired.wav");
    if (!image) {
        state.SkipWithError("no MissileFired.wav");
        return;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, image->data.data(), static_cast<ALsizei>(image->data.size()),
                 static_cast<ALsizei>(image->format.samplesPerSec));
    std::vector<ALuint> sources(effectCount);
    for (auto _ : state) {
        for (ALuint& source : sources) {
            alGenSources(1, &source);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcef(source, AL_GAIN, 0.316f);
            alSourcePlay(source);
        }
        for (ALuint& source : sources) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
    }
    alDeleteBuffers(1, &buffer);
    benchmark::DoNotOptimize(sources.data());
}

BENCHMARK(BM_EffectsAndSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSources)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // OpenAL reads its driver choice when the first device opens.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    return bench::runWithRatio(argc, argv, "BM_EffectsAndSweep", "BM_BareSources", "effects/bare");
}
