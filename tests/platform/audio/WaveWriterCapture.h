#pragma once
// What OpenAL's wave writer puts out, for the tests that listen to the device: the writer set up
// to write one mono 16-bit file before the device first opens, and a fixture that opens the
// device per test, waits for the writer to catch up and reads the samples back.

#include "platform/audio/AudioContext.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace wavecapture {

constexpr int outputRate = 22050;
// Samples louder than this count as sound; test tones are far above it, dither and silence below.
constexpr double loudThreshold = 0.02;
// How far the writer must have gone past a moment before everything up to it is surely in its
// file: more than one of its mixing periods.
constexpr double writerMargin = 0.1;

using Instant = std::chrono::steady_clock::time_point;

inline testsupport::TempDir& outputFolder() {
    static testsupport::TempDir folder;
    return folder;
}

inline std::string outputPath() {
    return outputFolder().file("out.wav");
}

// Points OpenAL at the wave writer; call in main, before anything opens the device.
inline void useWaveWriter() {
    testsupport::writeFile(outputFolder().file("alsoft.conf"),
                           "[general]\nchannels = mono\nsample-type = int16\nfrequency = " +
                               std::to_string(outputRate) + "\n[wave]\nfile = " + outputPath() + "\n");
    ::setenv("ALSOFT_CONF", outputFolder().file("alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
}

// Where the samples start in the writer's file, or npos while its header is not there yet.
inline std::size_t dataStart(const std::string& bytes) {
    const auto data = bytes.find("data");
    return data == std::string::npos ? data : data + 8;
}

// The device of one test: opened at its start, closed before its output is read.
class WaveWriterTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(outputPath());
        m_opening = std::chrono::steady_clock::now();
        platform::audio::AudioContext::shared().reopen();
        ASSERT_TRUE(platform::audio::AudioContext::shared().available());
    }
    void TearDown() override { platform::audio::AudioContext::shared().close(); }

    // Waits until the writer has put out what the device mixed up to the moment and a little
    // more. It mixes in step with real time from a moment after the opening, so a file holding
    // that many seconds' samples holds all of them.
    void waitForWriterPast(Instant moment) const {
        const double seconds = std::chrono::duration<double>(moment - m_opening).count() + writerMargin;
        const auto wanted = static_cast<std::size_t>(seconds * outputRate);
        const bool caughtUp = testsupport::waitUntil([&] {
            std::error_code notYet;
            if (std::filesystem::file_size(outputPath(), notYet) < 2 * wanted || notYet) {
                return false;
            }
            const std::string bytes = testsupport::readFile(outputPath());
            const std::size_t start = dataStart(bytes);
            return start != std::string::npos && start <= bytes.size() &&
                   (bytes.size() - start) / 2 >= wanted;
        });
        EXPECT_TRUE(caughtUp) << "the writer never reached " << seconds << " s";
    }

    // The device's samples as -1..1 values. Closes the device, which gives the file its final
    // sizes; the samples run to the end of the file. Every sound must be gone before.
    static std::vector<double> deviceOutput() {
        platform::audio::AudioContext::shared().close();
        const std::string bytes = testsupport::readFile(outputPath());
        const auto format = bytes.find("fmt ");
        const auto data = bytes.find("data");
        EXPECT_NE(format, std::string::npos);
        EXPECT_NE(data, std::string::npos);
        std::vector<double> samples;
        if (format == std::string::npos || data == std::string::npos) {
            return samples;
        }
        auto le16 = [&](std::size_t at) {
            return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                             (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
        };
        EXPECT_EQ(le16(format + 10), 1);  // channels
        EXPECT_EQ(le16(format + 22), 16); // bits
        for (std::size_t at = data + 8; at + 1 < bytes.size(); at += 2) {
            samples.push_back(le16(at) / 32768.0);
        }
        return samples;
    }

    Instant opening() const { return m_opening; }

private:
    Instant m_opening;
};

// The loud stretches of a signal, each as its samples; gaps shorter than gapSamples are bridged.
inline std::vector<std::vector<double>> loudRuns(const std::vector<double>& signal) {
    constexpr std::size_t gapSamples = outputRate / 20;
    std::vector<std::vector<double>> runs;
    std::size_t i = 0;
    while (i < signal.size()) {
        if (std::abs(signal[i]) <= loudThreshold) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::size_t lastLoud = i;
        while (end < signal.size() && end - lastLoud < gapSamples) {
            if (std::abs(signal[end]) > loudThreshold) {
                lastLoud = end;
            }
            ++end;
        }
        runs.emplace_back(signal.begin() + static_cast<std::ptrdiff_t>(i),
                          signal.begin() + static_cast<std::ptrdiff_t>(lastLoud + 1));
        i = end;
    }
    return runs;
}

} // namespace wavecapture
