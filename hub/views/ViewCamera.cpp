#include "hub/views/ViewCamera.h"

#include "core/math/Angle.h"
#include "core/math/DegreeAngle.h"
#include "core/math/Matrix4d.h"

#include <algorithm>
#include <cmath>

namespace {

// Windows virtual-key codes of the view's keys.
constexpr int vkPageUp = 0x21;
constexpr int vkPageDown = 0x22;
constexpr int vkEnd = 0x23;
constexpr int vkHome = 0x24;
constexpr int vkLeft = 0x25;
constexpr int vkUp = 0x26;
constexpr int vkRight = 0x27;
constexpr int vkDown = 0x28;
constexpr int vkDelete = 0x2E;
constexpr int vkF11 = 0x7A;

// The pull of a drag: the turn is len / √(len² + dragSoftness²) radians.
constexpr double dragSoftness = 50.0;

Angle degrees(double d) {
    return DegreeAngle(d).toRadians();
}

// The angle between two unit vectors; the cosine is clamped, since a direction normalised in
// floating point can come out a hair longer than 1 and acos would give NaN.
double angleBetween(const Vec3d& a, const Vec3d& b) {
    return std::acos(std::clamp(a.dot(b), -1.0, 1.0));
}

// Orbits the camera about the y axis through the origin, keeping its distance.
void orbit(CameraPose& pose, const Vec3d& toOrigin, double byDegrees) {
    Matrix4d turn;
    turn.rotateY(degrees(byDegrees));
    pose.direction = turn.transformPoint(toOrigin).normalized();
    pose.position = pose.direction.scale(-toOrigin.length());
}

// Tilts the view direction up or down about the horizontal axis D × y. The axis is used at the
// length the cross product gives, so the turn slows down as D nears the vertical; with D vertical
// there is no axis and nothing turns.
void tilt(CameraPose& pose, const Vec3d& toOrigin, double byDegrees) {
    const Vec3d axis = pose.direction.cross(Vec3d::yAxis);
    if (axis.lengthSquared() == 0.0) {
        return;
    }
    pose.direction = rotateAboutAxis(pose.direction, axis, degrees(byDegrees));
    pose.position = pose.direction.scale(-toOrigin.length());
}

std::optional<Vec3d> nudgeFor(int virtualKey) {
    switch (virtualKey) {
    case 0x55: // U
    case 0x75: // F6
        return Vec3d(0, 0, viewNudge);
    case 0x4A: // J
    case 0x6A: // numpad *
        return Vec3d(0, 0, -viewNudge);
    case 0x59: // Y
    case 0x79: // F10
        return Vec3d(0, viewNudge, 0);
    case 0x48: // H
    case 0x68: // numpad 8
        return Vec3d(0, -viewNudge, 0);
    case 0x4F: // O
    case 0x6F: // numpad /
        return Vec3d(viewNudge, 0, 0);
    case 0x50: // P
    case 0x70: // F1
        return Vec3d(-viewNudge, 0, 0);
    default:
        return std::nullopt;
    }
}

ViewKeyAction actionFor(int virtualKey) {
    switch (virtualKey) {
    case vkDelete:
        return ViewKeyAction::startAnimation;
    case vkEnd:
        return ViewKeyAction::toggleSpin;
    case vkF11:
        return ViewKeyAction::writeInitialView;
    case 0x4E: // N
    case 0x6E: // numpad .
        return ViewKeyAction::toggleFlag02;
    case 0x57: // W
    case 0x77: // F8
        return ViewKeyAction::toggleWireframe;
    case 0x47: // G
    case 0x67: // numpad 7
        return ViewKeyAction::cycleGrids;
    case 0x46: // F
    case 0x66: // numpad 6
        return ViewKeyAction::toggleFrameRate;
    default:
        return ViewKeyAction::none;
    }
}

} // namespace

ViewKeyResult applyViewKey(int virtualKey, const CameraPose& camera) {
    ViewKeyResult result {camera, actionFor(virtualKey)};
    CameraPose& pose = result.pose;
    pose.direction = pose.direction.normalized();
    const Vec3d toOrigin = pose.position.scale(-1.0);
    const double distance = toOrigin.length();

    switch (virtualKey) {
    case vkLeft:
        orbit(pose, toOrigin, 1.0);
        break;
    case vkRight:
        orbit(pose, toOrigin, -1.0);
        break;
    case vkPageUp:
        if (angleBetween(pose.direction, Vec3d::yAxis) > degrees(1.0).radians()) {
            tilt(pose, toOrigin, -1.0);
        }
        break;
    case vkPageDown:
        if (angleBetween(pose.direction, Vec3d(0, -1, 0)) > degrees(1.0).radians()) {
            tilt(pose, toOrigin, 1.0);
        }
        break;
    case vkHome:
        pose.direction = Vec3d::zAxis;
        pose.up = Vec3d::yAxis;
        pose.position = Vec3d(0, 0, -distance);
        break;
    case vkUp:
        if (distance > viewNearestDistance) {
            pose.position += pose.direction;
        }
        break;
    case vkDown:
        if (distance < viewFarthestDistance) {
            pose.position.subtractInPlace(pose.direction);
        }
        break;
    default:
        if (const std::optional<Vec3d> nudge = nudgeFor(virtualKey)) {
            pose.position += *nudge;
        }
        break;
    }
    return result;
}

InitialView initialViewFor(const Vec3d& cameraPosition, const Vec3d& typePositionShift) {
    return {cameraPosition.subtract(Vec3d(0, 0, typePositionShift.z - 10.0)),
            Vec3d(cameraPosition.x, cameraPosition.y, 0.0)};
}

std::uint32_t toggleFlags(std::uint32_t flags, std::uint32_t bits) {
    return (flags & bits) != 0 ? flags & ~bits : flags | bits;
}

std::uint32_t nextGrids(std::uint32_t flags) {
    // A lone second grid (set elsewhere) counts as "not yet the first": it gains the first.
    if ((flags & renderGrid) == 0) {
        return flags | renderGrid;
    }
    if ((flags & renderSecondGrid) == 0) {
        return flags | renderSecondGrid;
    }
    return flags & ~(renderGrid | renderSecondGrid);
}

std::optional<CameraPose> dragRotate(const CameraPose& camera, int dx, int dy) {
    if (dx == 0 && dy == 0) {
        return std::nullopt;
    }
    const double distance = camera.position.length();
    const Vec3d right = camera.up.cross(camera.direction);
    const Matrix4d frame = Matrix4d::fromAxes(right, camera.up, camera.direction);

    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const double pull = std::sqrt(len * len + dragSoftness * dragSoftness);
    // Single precision, as the turn has always been computed.
    const float turn = static_cast<float>(len) / static_cast<float>(pull);

    // The axis lies in the screen plane, square to the drag.
    Matrix4d quarter;
    quarter.rotateZ(degrees(90.0));
    const Vec3d axis = quarter.transformPoint(Vec3d(dx, dy, 0)).normalized();

    const Vec3d direction = rotateAboutAxis(Vec3d::zAxis, axis, Angle(turn));
    const Vec3d up = rotateAboutAxis(Vec3d::yAxis, axis, Angle(turn));

    CameraPose pose;
    pose.direction = frame.transformPoint(direction);
    pose.up = frame.transformPoint(up);
    pose.position = pose.direction.scale(-distance);
    return pose;
}

CameraPose restoredCamera(const Vec3d& typePositionShift) {
    CameraPose pose;
    pose.position = Vec3d(0, 0, typePositionShift.z - 10.0);
    // A camera at the origin has no direction to the origin: it looks along +z.
    pose.direction =
        pose.position.lengthSquared() == 0.0 ? Vec3d::zAxis : pose.position.scale(-1.0).normalized();
    pose.up = Vec3d::yAxis;
    return pose;
}

Vec3d wheelZoom(const CameraPose& camera, const Vec3d& typePositionShift, int delta, double wheelStep) {
    const Vec3d direction = camera.direction.normalized();
    const double distance = typePositionShift.subtract(camera.position).length();
    const double nearest = wheelStep * 0.75;
    const double farthest = wheelStep * 8.0;
    const auto notch = static_cast<std::int16_t>(delta);
    if (notch > 0) {
        if (distance > nearest) {
            return camera.position.add(direction);
        }
    } else if (distance < farthest) {
        return camera.position.subtract(direction);
    }
    return camera.position;
}
