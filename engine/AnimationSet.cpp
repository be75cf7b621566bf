/*
 * Steps its tracks together until the latest end time. With end 100, time 90 and step 20, the call
 * resets the tracks to 0 and answers running; later calls answer ended until setTime.
 */
#include "engine/AnimationSet.h"

void AnimationSet::addTrack(std::unique_ptr<AnimationTrack> track) {
    // The end time is read only here, so a track needs its keys before it is added.
    if (track->endTime() > m_endTime) {
        m_endTime = track->endTime();
    }
    m_tracks.push_back(std::move(track));
}

int AnimationSet::advance(float step) {
    m_time += step;
    if (m_time >= m_endTime) {
        if (m_ended) {
            return ended;
        }
        for (const auto& track : m_tracks) {
            track->setTime(0);
        }
        m_ended = true;
        return running;
    }
    for (const auto& track : m_tracks) {
        track->advance(step);
    }
    return running;
}

void AnimationSet::setTime(float time) {
    m_ended = false;
    m_time = time;
    for (const auto& track : m_tracks) {
        track->setTime(time);
    }
}
