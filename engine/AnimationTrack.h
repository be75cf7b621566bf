#pragma once
// The keys that drive one frame of an animated model: rotations (blended by slerp), scales and
// positions at integer times. Each step rewrites the frame's local matrix from the pose at the
// track's time.

#include "engine/Quaternion.h"

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

class SceneFrame;

class AnimationTrack {
public:
    // Bits of flags(): which kinds of keys the track has.
    static constexpr std::uint32_t hasRotation = 1;
    static constexpr std::uint32_t hasScale = 2;
    static constexpr std::uint32_t hasPosition = 4;
    // The end time of a track without keys.
    static constexpr float initialEndTime = 0.003f;

    struct RotationKey {
        std::uint32_t time {0};
        Quaternion rotation;
    };
    struct VectorKey {
        std::uint32_t time {0};
        platform::gfx::Vec3f value;
    };

    explicit AnimationTrack(SceneFrame* frame = nullptr);

    // The frame's local matrix at this moment is the pose the keys are applied to.
    void setFrame(SceneFrame* frame);
    SceneFrame* frame() const { return m_frame; }

    void addRotationKey(std::uint32_t time, const Quaternion& rotation);
    void addScaleKey(std::uint32_t time, const platform::gfx::Vec3f& scale);
    void addPositionKey(std::uint32_t time, const platform::gfx::Vec3f& position);

    void advance(float step);
    void setTime(float time);
    float time() const { return m_time; }
    float endTime() const { return m_endTime; }
    std::uint32_t flags() const;

private:
    void raiseEndTime(std::uint32_t time);

    SceneFrame* m_frame {nullptr};
    // The frame's own matrix: rotation keys replace its 3x3 part (its translation stays), scale
    // keys multiply it afresh each step, position keys replace its translation.
    platform::gfx::Matrix m_base;
    std::vector<RotationKey> m_rotationKeys;
    std::vector<VectorKey> m_scaleKeys;
    std::vector<VectorKey> m_positionKeys;
    float m_endTime {initialEndTime};
    float m_time {0};
    std::size_t m_rotationIndex {0};
    std::size_t m_scaleIndex {0};
    std::size_t m_positionIndex {0};
};
