#pragma once
// The camera of a running arena game: a scene camera that follows a chosen entity in one of eleven
// modes (cockpit, chase, still, side and front views, a scripted path), moving smoothly toward
// each frame's target with a smoothing that does not depend on the frame rate.

#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"
#include "engine/Camera.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

class AddPlayerEv;
class Entity;
class MissileHitEv;
class MissileReleasedEv;
class RemoveEntityEv;
class SetCameraModeEv;
class SetCameraPathEv;
class VGGame;

class WLCamera : public Camera, public EventTarget {
public:
    static constexpr double smoothingBase = 0.96875;
    static constexpr double smoothingPeriod = 0.005;
    static constexpr double lockDistance = 7.0;
    static constexpr double pathBlend = 0.0625;
    static constexpr double modeChangeQuiet = 2.0;
    static constexpr int shakeFrames = 5;
    static constexpr char traceFileName[] = "Camera_Motion.csv";

    WLCamera(VGGame& game, const Vec3d& position, const Vec3d& target, const Vec3d& up);
    ~WLCamera() override;

    // Once per frame with the game time.
    void update(double now);
    void setCameraMode(SetCameraModeEv& event);

    int mode() const { return m_mode; }
    Entity* followed() const { return m_followed; }
    bool followingOwnShip() const { return m_followingOwnShip; }
    const Vec3d& position() const { return m_position; }
    const Vec3d& direction() const { return m_direction; }
    const Vec3d& up() const { return m_up; }
    // Moves the camera at once (the window's free-camera keys).
    void place(const Vec3d& position, const Vec3d& direction, const Vec3d& up);

    void onAddPlayerEv(AddPlayerEv& event);
    void onSetCameraModeEv(SetCameraModeEv& event);
    void onMissileReleasedEv(MissileReleasedEv& event);
    void onMissileHitEv(MissileHitEv& event);
    void onRemoveEntityEv(RemoveEntityEv& event);
    void onSetCameraPathEv(SetCameraPathEv& event);

private:
    // The followed entity's axes at a time: side = forward × up.
    struct ShipFrame {
        Vec3d position;
        Vec3d forward;
        Vec3d up;
        Vec3d side;
        Vec3d velocity;
    };
    bool followedFrame(double now, ShipFrame& frame) const;
    Entity* ownShip() const;
    void followShip(bool nextPlayerShip);
    void shipView(double now, double factor);
    void sideView(double now, double factor);
    void pathView(double now);
    // Gives the scene camera the pose; a zero-length direction keeps the one it had.
    void apply(const Vec3d& up);

    VGGame& m_game;
    std::unique_ptr<std::ofstream> m_trace;
    double m_modeChangeTime {0};
    Entity* m_followed {nullptr};
    int m_mode {1};
    int m_shake {0};
    bool m_followingOwnShip {false};
    Vec3d m_position;
    Vec3d m_direction {0, 0, 1};
    Vec3d m_up {0, 1, 0};
    Vec3d m_pathStartPosition;
    Vec3d m_pathStartDirection {0, 0, 1};
    Vec3d m_fixedUp {0, 1, 0};
    bool m_locked {true};
    double m_lastUpdate {0};
    double m_step {0};
    bool m_firstUpdate {true};
    double m_segmentStart {0};
    double m_pathDuration {0};
    double m_pathSpeed {0};
    std::vector<Vec3d> m_path;
    Vec3d m_pathLookPoint;
    int m_segment {-1};
    double m_distanceBehind {20.0};
    double m_distanceAbove {5.0};
};
