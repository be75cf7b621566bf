#pragma once
// The camera arithmetic of the 3D character view: keys that orbit, tilt and move the camera,
// the mouse drag that turns it, the wheel zoom and the render-flag toggles.

#include "core/math/Vec3d.h"

#include <cstdint>
#include <optional>

struct CameraPose {
    Vec3d position;  // P
    Vec3d direction; // D
    Vec3d up;        // U
};

enum class ViewKeyAction {
    none,
    startAnimation,
    toggleSpin,
    writeInitialView,
    toggleFlag02,
    toggleWireframe,
    cycleGrids,
    toggleFrameRate
};

struct ViewKeyResult {
    CameraPose pose;
    ViewKeyAction action {ViewKeyAction::none};
};

// The closest and farthest the arrow keys bring the camera to the origin.
inline constexpr double viewNearestDistance = 3.0;
inline constexpr double viewFarthestDistance = 32.0;
// The step of the position keys (U, J, Y, H, O, P and their function-key twins).
inline constexpr double viewNudge = 0.1;
// The render-flag bits the view's keys switch.
inline constexpr std::uint32_t renderFlag02 = 0x02;
inline constexpr std::uint32_t renderWireframe = 0x10;
inline constexpr std::uint32_t renderGrid = 0x20;
inline constexpr std::uint32_t renderSecondGrid = 0x40;

// One key (Windows virtual-key code) applied to the camera: D is made unit length first; every
// key, handled or not, returns the pose the view then gives the camera, and the action (if any)
// that the view carries out itself.
ViewKeyResult applyViewKey(int virtualKey, const CameraPose& camera);

// F11: the type's initial view from the camera position and the type's PositionShift.
struct InitialView {
    Vec3d positionShift;
    Vec3d lookAt;
};
InitialView initialViewFor(const Vec3d& cameraPosition, const Vec3d& typePositionShift);

// Clears the bits when any of them is set, else sets them.
std::uint32_t toggleFlags(std::uint32_t flags, std::uint32_t bits);
// Cycles the grid bits none → 0x20 → 0x20|0x40 → none; other bits are kept.
std::uint32_t nextGrids(std::uint32_t flags);

// The drag rotation by dx = x − lastX, dy = lastY − y (screen y grows downwards): the camera turns
// about the origin, keeping its distance, by an angle that grows with the drag and never reaches
// one radian. Empty when the mouse did not move.
std::optional<CameraPose> dragRotate(const CameraPose& camera, int dx, int dy);

// The camera put back on the first drag when the type asks for it: 10 units in front of the type's
// PositionShift along z, looking at the origin, up +y.
CameraPose restoredCamera(const Vec3d& typePositionShift);

// Wheel zoom: one unit along the view direction per notch, towards the type's PositionShift while
// farther than 0.75 wheel steps from it (delta > 0), away while closer than 8 steps (delta ≤ 0).
// delta is taken as a signed 16-bit value. Returns the new position (or the old one).
Vec3d wheelZoom(const CameraPose& camera, const Vec3d& typePositionShift, int delta, double wheelStep);
