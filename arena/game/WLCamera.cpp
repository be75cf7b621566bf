/*
 * Computes the pose of the game's scene camera from the followed entity's motion or from a
 * scripted path. The event handlers only change state: the mode, the followed entity, the shake
 * counter or the path. update then turns the elapsed time into a smoothing factor and calls the
 * view routine of the current mode, which eases m_position and m_direction toward a target and
 * hands them to the base Camera through apply. The views share m_locked: the others clear it, so
 * that mode 0 first glides to the ship and then sticks to it.
 */
#include "arena/game/WLCamera.h"

#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"

#include <cmath>

namespace {

// The weight f belongs to the old value: 1 keeps it, 0 jumps to the target, and 0.875 takes 16
// toward 0 as far as 14. Blended directions are not normalized again, so their length can drift
// from 1.
Vec3d blend(const Vec3d& old, const Vec3d& target, double f) {
    return old.scale(f).add(target.scale(1.0 - f));
}

// Entity names compare the world's way, through its lookup.
bool isShip(const Entity& entity) {
    return entity.is(EntityCategory::SPACESHIP);
}

} // namespace

// The position, target and up arguments go only to the base Camera; the pose the views start from
// is read from the settings.
WLCamera::WLCamera(VGGame& game, const Vec3d& position, const Vec3d& target, const Vec3d& up)
    : Camera(position, target, up, "The Camera"), EventTarget(&game, "WLCamera"), m_game(game) {
    const IniFile& settings = game.settings();
    m_distanceBehind = settings.readFloat("Camera Settings", "distanceBehind", 20.0);
    m_distanceAbove = settings.readFloat("Camera Settings", "distanceAbove", 5.0);
    m_position = settings.readVector("Camera Settings", "cameraPosition", {0, 0, 0});
    const Vec3d lookTo = settings.readVector("Camera Settings", "cameraLookTo", {0, 0, 1});
    const Vec3d toLook = lookTo.subtract(m_position);
    m_direction = toLook.lengthSquared() > 0 ? toLook.normalized() : Vec3d(0, 0, 1);
    const Vec3d side = m_direction.cross(Vec3d(0, 1, 0)).normalized();
    // Crossing twice gives the up at right angles to the look: (0, 0, 1) gives side (-1, 0, 0) and
    // up (0, 1, 0). A vertical look is parallel to (0, 1, 0), has no side and takes the world's up
    // instead.
    m_fixedUp = side.lengthSquared() > 0 ? side.cross(m_direction).normalized() : Vec3d(0, 1, 0);
    m_pathStartPosition = m_position;
    m_pathStartDirection = m_direction;
    m_locked = true;
    if (settings.readFloat("MotionSettings", "OutputDebugData", 0) != 0) {
        m_trace = std::make_unique<std::ofstream>(traceFileName);
        *m_trace << "Time,distPassed,distBehind,dis2Pos,pos-X,pos-Y,pos-Z\n";
    }
    on<&WLCamera::onAddPlayerEv>();
    on<&WLCamera::onSetCameraModeEv>();
    on<&WLCamera::onMissileReleasedEv>();
    on<&WLCamera::onMissileHitEv>();
    on<&WLCamera::onRemoveEntityEv>();
    on<&WLCamera::onSetCameraPathEv>();
}

WLCamera::~WLCamera() = default;

Entity* WLCamera::ownShip() const {
    const PlayerManager* players = m_game.playerManager();
    const Player* local = players != nullptr ? players->localPlayer() : nullptr;
    return local != nullptr ? local->ship : nullptr;
}

// Falls back to the local player's ship when there is no world or no next ship. Without a local
// player m_followed ends up null, which the views must accept.
void WLCamera::followShip(bool nextPlayerShip) {
    Entity* next =
        nextPlayerShip && m_game.world() != nullptr ? m_game.world()->getNextPlayerShip() : nullptr;
    if (next != nullptr) {
        m_followed = next;
        m_followingOwnShip = false;
    } else {
        m_followed = ownShip();
        m_followingOwnShip = true;
    }
}

// Picks whom to follow by mode; 2, 4 and unknown numbers keep the present entity. The time is
// noted even when the mode stays the same, because onMissileReleasedEv measures its quiet time
// from it.
void WLCamera::setCameraMode(SetCameraModeEv& event) {
    m_mode = event.mode;
    switch (m_mode) {
    case 0:
    case 1:
    case 5:
    case 8:
    case 10:
        followShip(false);
        break;
    case 3:
    case 6:
    case 7:
        followShip(true);
        break;
    case 9:
        m_followed = event.target;
        m_followingOwnShip = false;
        break;
    default:
        break;
    }
    m_modeChangeTime = theClock().time();
}

void WLCamera::onSetCameraModeEv(SetCameraModeEv& event) {
    setCameraMode(event);
}

void WLCamera::onAddPlayerEv(AddPlayerEv& event) {
    // The demo's ship is flown by its own script: the camera keeps its path.
    if (event.kind == Player::local && !event.startEnemies && event.ship != nullptr) {
        m_followed = event.ship;
    }
}

void WLCamera::onMissileReleasedEv(MissileReleasedEv& event) {
    Entity* shooter =
        m_game.world() != nullptr ? m_game.world()->getEntityByName(event.shooterName) : nullptr;
    if (shooter == nullptr) {
        logError("WLCamera::onMissileReleasedEv - Entity already destoryed" + event.shooterName);
        return;
    }
    // After a mode change at 10.0 a missile can switch the view only past 12.0, and the switch
    // itself starts a new quiet time. The shooter decides only between modes 5 and 6;
    // setCameraMode picks the ship.
    if (theClock().time() - m_modeChangeTime > modeChangeQuiet) {
        SetCameraModeEv change(shooter == ownShip() ? 5 : 6);
        change.setHopBudget(2);
        setCameraMode(change);
    }
}

void WLCamera::onMissileHitEv(MissileHitEv& event) {
    traceLine("WLCamera::onMissileHitEv start.");
    const Entity* hit =
        m_game.world() != nullptr ? m_game.world()->getEntityByName(event.hitEntityName) : nullptr;
    if (hit == nullptr) {
        traceLine("onMissileHit - no ett return.");
        return;
    }
    // A second hit sets the counter back to 5 instead of adding to it; shipView takes one off per
    // frame.
    if (isShip(*hit) && hit->ownerKind() == Player::local && m_mode == 0) {
        m_shake = shakeFrames;
    }
    traceLine("WLCamera::onMissileHitEv end.");
}

// The world must still find the entity by name when the event arrives, since the lookup result is
// compared with m_followed. Mode 3 then moves on to the next player ship or, without one, the
// local player's own.
void WLCamera::onRemoveEntityEv(RemoveEntityEv& event) {
    // By name: the followed entity may be the one that goes.
    if (m_followed != nullptr && m_game.world() != nullptr &&
        m_game.world()->getEntityByName(event.name) == m_followed) {
        m_followed = nullptr;
        SetCameraModeEv change(3);
        setCameraMode(change);
    }
}

void WLCamera::onSetCameraPathEv(SetCameraPathEv& event) {
    if (event.points.empty()) {
        return;
    }
    m_path.clear();
    Vec3d d0 = event.lookAt.subtract(event.points.front()).normalized();
    if (d0.lengthSquared() == 0) {
        d0 = m_direction; // the look point is the first point: keep looking where the camera looks
    }
    Vec3d up = d0.cross(Vec3d(0, 1, 0)).normalized().cross(d0).normalized();
    if (up.lengthSquared() == 0) {
        up = m_fixedUp; // a direction straight up or down has no such up
    }
    if (up.y < 0) {
        up = up.scale(-1);
    }
    m_pathStartPosition = event.points.front();
    m_pathStartDirection = d0;
    m_fixedUp = up;
    m_locked = false;
    m_segment = 0;
    m_path = event.points;
    m_pathLookPoint = event.lookAt;
    m_pathDuration = event.duration;
    double length = 0;
    for (std::size_t i = 1; i < m_path.size(); ++i) {
        length += m_path[i].distance(m_path[i - 1]);
    }
    // A path of no duration ends each segment at once instead of moving at an endless speed.
    m_pathSpeed = event.duration > 0 ? length / event.duration : -1.0;
    // Set directly and not through setCameraMode, so the followed entity and the time of the last
    // mode change stay as they are.
    m_mode = 4;
}

void WLCamera::place(const Vec3d& position, const Vec3d& direction, const Vec3d& up) {
    m_position = position;
    if (direction.lengthSquared() > 0) {
        m_direction = direction;
    }
    if (up.lengthSquared() > 0) {
        m_up = up;
    }
    apply(m_up);
}

void WLCamera::update(double now) {
    double step = m_firstUpdate ? 0.0 : now - m_lastUpdate + m_step;
    m_firstUpdate = false;
    m_step = 0;
    // A clock that runs back would give a factor above 1, and blend would push the camera away
    // from its target.
    if (step < 0) {
        step = 0;
    }
    m_lastUpdate = now;
    // The power makes the smoothing depend on elapsed time, not on the number of frames: a step of
    // 0.02 keeps 0.96875^4, about 0.88, of the old value, the same as four steps of 0.005.
    const double factor = std::pow(smoothingBase, step / smoothingPeriod);
    const Vec3d before = m_position;
    switch (m_mode) {
    case 0:
    case 1:
    case 3:
    case 9:
    case 10:
        shipView(now, factor);
        break;
    case 5:
    case 6:
        sideView(now, factor);
        break;
    case 4:
        pathView(now);
        break;
    // Modes without a case, such as 7 and 8, leave the pose alone: the camera stands still.
    default:
        break;
    }
    if (m_trace) {
        const Vec3d at = m_followed != nullptr && m_followed->motion() != nullptr
                             ? m_followed->motion()->position(now)
                             : m_position;
        *m_trace << now << "," << m_position.distance(before) << "," << m_position.distance(at) << ",0,"
                 << m_position.x << "," << m_position.y << "," << m_position.z << std::endl;
    }
}

// Returns false and leaves frame untouched when nothing is followed or the entity has no motion;
// the views then keep their last pose.
bool WLCamera::followedFrame(double now, ShipFrame& frame) const {
    if (m_followed == nullptr || m_followed->motion() == nullptr) {
        return false;
    }
    const EntityMotion& motion = *m_followed->motion();
    frame.position = motion.position(now);
    motion.orientation(now, frame.forward, frame.up);
    frame.side = frame.forward.cross(frame.up);
    frame.velocity = motion.velocity(now);
    return true;
}

void WLCamera::shipView(double now, double factor) {
    if (m_followed == nullptr && m_game.world() != nullptr) {
        m_followed = m_game.world()->getNextPlayerShip();
    }
    ShipFrame frame;
    if (!followedFrame(now, frame)) {
        return;
    }
    const Vec3d& s = frame.position;
    const Vec3d& l = frame.forward;
    const Vec3d& v = frame.up;
    const Vec3d& side = frame.side;
    // Mode 0 drops both offsets and sits 1.5 above and 0.5 ahead of the ship's position. With the
    // defaults 20 and 5, mode 1 stands 6.5 above and 19.5 behind.
    const double k = m_mode == 0 ? 0.0 : 1.0;
    double behind = k * m_distanceBehind;
    const double above = k * m_distanceAbove;
    double shakeX = 0;
    double shakeY = 0;
    if (m_shake > 0) {
        // A fifth of the sine keeps the shake within 0.2. Counts 5, 3 and 1 move the camera
        // sideways, 4 and 2 upward.
        const double wave = std::sin(now * now * now);
        if (m_shake % 2 == 0) {
            shakeY = std::fabs(wave) / 5.0;
        } else {
            shakeX = wave / 5.0;
        }
        --m_shake;
    }
    Vec3d look = l;
    if (m_mode == 10) {
        look = l.scale(-1);
        // Puts the camera in front: 20 becomes -19.5, and 0.5 - behind below then gives 20 ahead.
        behind = 0.5 - behind;
    }
    const Vec3d target =
        s.add(side.scale(shakeX)).add(v.scale(above + shakeY + 1.5)).add(l.scale(0.5 - behind));
    if (m_mode != 0) {
        m_direction = blend(m_direction, look, factor);
        m_position = blend(m_position, target, factor);
        m_locked = false;
    } else if (!m_locked && m_position.distance(target) >= lockDistance) {
        // Closes an eighth of the gap per frame until it is below 7: a gap of 8 to a still target
        // becomes 7, then 6.125, and the third frame locks. Once locked, the position follows
        // exactly, however far the ship jumps.
        m_position = blend(m_position, target, 0.875);
        m_direction = blend(m_direction, l, 0.875);
    } else {
        m_position = target;
        m_direction = blend(m_direction, l, 0.875);
        m_locked = true;
    }
    apply(v);
}

void WLCamera::sideView(double now, double factor) {
    ShipFrame frame;
    if (!followedFrame(now, frame)) {
        return;
    }
    const Vec3d& l = frame.forward;
    const Vec3d& v = frame.up;
    const Vec3d& side = frame.side;
    // The point the ship reaches in half a time unit at its present velocity: 20 ahead at speed
    // 40.
    const Vec3d lead = frame.position.add(frame.velocity.scale(0.5));
    const Vec3d target = lead.add(side.scale(m_mode == 5 ? 10.0 : -10.0)).add(v.scale(3.5)).add(l.scale(2.5));
    // Not a unit vector: beside an upright ship it is about 10.3 long, and m_direction takes on
    // that length as it blends.
    const Vec3d look = lead.add(Vec3d(0, 3, 0)).subtract(target);
    m_direction = blend(m_direction, look, factor);
    m_position = blend(m_position, target, factor);
    m_locked = false;
    apply(v);
}

void WLCamera::pathView(double now) {
    const int n = static_cast<int>(m_path.size());
    if (m_segment >= 0 && m_segment + 1 < n) {
        const Vec3d& from = m_path[static_cast<std::size_t>(m_segment)];
        const Vec3d segment = m_path[static_cast<std::size_t>(m_segment + 1)].subtract(from);
        // With the negative mark this is the whole segment, so the length test below ends it in
        // the same frame.
        const Vec3d travelled =
            m_pathSpeed < 0 ? segment : segment.normalized().scale(m_pathSpeed * (now - m_segmentStart));
        if (segment.length() <= travelled.length()) {
            ++m_segment;
            m_segmentStart = now;
        } else {
            const Vec3d q = from.add(travelled);
            // Toward the look point, as the path's start direction is: a look away from it turned
            // the demo's camera to the empty sky.
            Vec3d look = m_pathLookPoint.subtract(q).normalized();
            if (look.lengthSquared() == 0) {
                look = m_direction;
            }
            // pathBlend is the weight of the new value, the reverse of blend's f.
            m_position = m_position.scale(1 - pathBlend).add(q.scale(pathBlend));
            m_direction = m_direction.scale(1 - pathBlend).add(look.scale(pathBlend));
            m_locked = false;
            apply(segment.normalized().cross(look));
        }
    }
    m_position = m_position.scale(1 - pathBlend).add(m_pathStartPosition.scale(pathBlend));
    m_direction = m_direction.scale(1 - pathBlend).add(m_pathStartDirection.scale(pathBlend));
    m_locked = false;
    apply(m_fixedUp);
}

// A zero up, as crossing parallel vectors gives, keeps the last usable one.
void WLCamera::apply(const Vec3d& up) {
    if (up.lengthSquared() > 0) {
        m_up = up;
    }
    Camera::setPosition(m_position);
    if (m_direction.lengthSquared() > 0) {
        Camera::setOrientation(m_direction, m_up);
    }
}
