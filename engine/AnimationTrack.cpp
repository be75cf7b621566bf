/*
 * Turns a track's time into a local matrix for its frame. advance moves the time, asks bracket for
 * the pair of keys around it, blends them (or takes one key through single) and writes the result
 * over a copy of the base matrix. Each kind of key has its own remembered index, so steady play
 * does not search from the start. That index only rises in bracket, so moving back in time has to
 * go through setTime. Keys are appended unsorted and must be added in ascending time.
 */
#include "engine/AnimationTrack.h"

#include "engine/SceneFrame.h"

using platform::gfx::Matrix;
using platform::gfx::Vec3f;

namespace {

// The keys around time: the index i (raised from its last value while the next key is still
// before time) and the blend u from key i to key i + 1. Past the last key, the last key alone.
// Two keys at the same time select the later one.
template <class Key>
bool bracket(const std::vector<Key>& keys, float time, std::size_t& index, float& u) {
    // keys must not be empty; the callers test this first, as back() below needs an element.
    if (keys.size() == 1) {
        index = 0;
        u = 0;
        return false;
    }
    // index keeps its old value here; single repeats this same test and takes the last key.
    if (static_cast<float>(keys.back().time) < time) {
        u = 0;
        return false;
    }
    std::size_t i = std::min(index, keys.size() - 1);
    // With keys at 0, 10 and 20, time 15 and index 0, the walk stops at 1, as 20 is not before 15;
    // u is then (15 - 10) / 10 = 0.5.
    while (i + 1 < keys.size() && static_cast<float>(keys[i + 1].time) < time) {
        ++i;
    }
    index = i;
    if (i + 1 == keys.size()) {
        u = 0;
        return false;
    }
    // Subtracted as signed 64-bit numbers, so a next key with an earlier time gives a negative
    // span rather than a huge unsigned one; u is then 1, as for a span of 0.
    const auto span = static_cast<float>(static_cast<std::int64_t>(keys[i + 1].time) - keys[i].time);
    // u is not clamped: a time before the first key extrapolates.
    u = span > 0 ? (time - static_cast<float>(keys[i].time)) / span : 1.0f;
    return true;
}

// The key the pose comes from when bracket found no pair.
template <class Key>
const Key& single(const std::vector<Key>& keys, float time, std::size_t index) {
    if (keys.size() == 1) {
        return keys.front();
    }
    return static_cast<float>(keys.back().time) < time ? keys.back() : keys[index];
}

Vec3f blend(const Vec3f& a, const Vec3f& b, float u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

Vec3f vectorAt(const std::vector<AnimationTrack::VectorKey>& keys, float time, std::size_t& index) {
    float u = 0;
    if (!bracket(keys, time, index, u)) {
        return single(keys, time, index).value;
    }
    return blend(keys[index].value, keys[index + 1].value, u);
}

} // namespace

AnimationTrack::AnimationTrack(SceneFrame* frame) {
    setFrame(frame);
}

void AnimationTrack::setFrame(SceneFrame* frame) {
    m_frame = frame;
    if (frame != nullptr) {
        m_base = frame->localMatrix();
    }
}

void AnimationTrack::raiseEndTime(std::uint32_t time) {
    if (static_cast<float>(time) > m_endTime) {
        m_endTime = static_cast<float>(time);
    }
}

void AnimationTrack::addRotationKey(std::uint32_t time, const Quaternion& rotation) {
    m_rotationKeys.push_back({time, rotation});
    raiseEndTime(time);
}

void AnimationTrack::addScaleKey(std::uint32_t time, const Vec3f& scale) {
    m_scaleKeys.push_back({time, scale});
    raiseEndTime(time);
}

void AnimationTrack::addPositionKey(std::uint32_t time, const Vec3f& position) {
    m_positionKeys.push_back({time, position});
    raiseEndTime(time);
}

std::uint32_t AnimationTrack::flags() const {
    return (m_rotationKeys.empty() ? 0 : hasRotation) | (m_scaleKeys.empty() ? 0 : hasScale) |
           (m_positionKeys.empty() ? 0 : hasPosition);
}

void AnimationTrack::advance(float step) {
    m_time += step;
    if (m_frame == nullptr || flags() == 0) {
        return;
    }
    // Starting from m_base rather than the frame's current matrix keeps scales from piling up step
    // after step. The order below matters: rotation overwrites rows 0 to 2, so scale must come
    // after it, and position fills row 3, which neither of them touches.
    Matrix pose = m_base;
    if (!m_rotationKeys.empty()) {
        float u = 0;
        // bracket runs before either branch is evaluated, so both read the index it has just
        // updated.
        const Quaternion q = bracket(m_rotationKeys, m_time, m_rotationIndex, u)
                                 ? Quaternion::slerp(m_rotationKeys[m_rotationIndex].rotation,
                                                     m_rotationKeys[m_rotationIndex + 1].rotation, u)
                                 : single(m_rotationKeys, m_time, m_rotationIndex).rotation;
        const Matrix turn = q.toMatrix();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                pose.m[r][c] = turn.m[r][c];
            }
        }
    }
    if (!m_scaleKeys.empty()) {
        const Vec3f s = vectorAt(m_scaleKeys, m_time, m_scaleIndex);
        const float factors[3] = {s.x, s.y, s.z};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                pose.m[r][c] *= factors[r];
            }
        }
    }
    if (!m_positionKeys.empty()) {
        const Vec3f p = vectorAt(m_positionKeys, m_time, m_positionIndex);
        pose.m[3][0] = p.x;
        pose.m[3][1] = p.y;
        pose.m[3][2] = p.z;
    }
    m_frame->setLocalMatrix(pose);
}

void AnimationTrack::setTime(float time) {
    m_time = time;
    // Gives bracket an index at or before the new time to walk forward from; with keys in
    // ascending order this is key 0.
    const auto firstNotAfter = [time](const auto& keys, std::size_t& index) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (static_cast<float>(keys[i].time) <= time) {
                index = i;
                return;
            }
        }
    };
    if (time == 0) {
        m_rotationIndex = m_scaleIndex = m_positionIndex = 0;
    } else {
        firstNotAfter(m_rotationKeys, m_rotationIndex);
        firstNotAfter(m_scaleKeys, m_scaleIndex);
        firstNotAfter(m_positionKeys, m_positionIndex);
    }
    // A step of 0 poses the frame at once without moving the time.
    advance(0);
}
