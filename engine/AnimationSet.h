#pragma once
// A model's keyframe animation: one track per animated frame. It plays once from the time it is
// set to, then puts every frame back in its time-0 pose and reports that it has ended.

#include "engine/AnimationTrack.h"

#include <memory>
#include <string>
#include <vector>

class AnimationSet {
public:
    // What advance answers: still running (or ending in this step), and ended before this step.
    static constexpr int running = 256;
    static constexpr int ended = 128;

    explicit AnimationSet(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void addTrack(std::unique_ptr<AnimationTrack> track);
    std::size_t trackCount() const { return m_tracks.size(); }
    AnimationTrack& track(std::size_t i) { return *m_tracks[i]; }

    int advance(float step);
    void setTime(float time);
    float time() const { return m_time; }
    float endTime() const { return m_endTime; }
    bool hasEnded() const { return m_ended; }

private:
    std::string m_name;
    std::vector<std::unique_ptr<AnimationTrack>> m_tracks;
    float m_time {0};
    float m_endTime {AnimationTrack::initialEndTime};
    bool m_ended {false};
};
