/*
 * Builds a cartoon creature from a CreatureDesign, once as the text of a DirectX .x model with
 * animation and once as flat pictures drawn on a Canvas. For the model, the layout fixes sizes and
 * joints, the build functions fill parts with triangles made from ellipsoids, tubes and cones, and
 * the writers turn those parts into nested frames followed by one animation set. The arms are kept
 * apart from the body, with their shoulders at the origin, so that rotation keys swing them about
 * the shoulder. The viewer looks along +z, so the face is on the -z side and the tail on the +z
 * side. The texture and the portrait use the same design but none of the 3D geometry, so a change
 * of proportions in one has to be repeated by hand in the other.
 */
#include "tools/content/CreatureModel.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

struct V3 {
    double x {0}, y {0}, z {0};
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(V3 a) {
    return std::sqrt(dot(a, a));
}
// A vector too short to have a direction becomes +z, so callers get a unit vector instead of a
// division by zero.
V3 unit(V3 a) {
    const double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : V3 {0, 0, 1};
}

// Two axes perpendicular to n.
void basisAround(V3 n, V3& u, V3& v) {
    // The helper must not be nearly parallel to n, or the cross product would vanish. Below 0.9
    // its length is at least about 0.44. For n = (0, 0, -1) this gives u = (-1, 0, 0) and v = (0,
    // 1, 0), so v points up.
    const V3 helper = std::abs(n.y) < 0.9 ? V3 {0, 1, 0} : V3 {1, 0, 0};
    u = unit(cross(helper, n));
    v = unit(cross(n, u));
}

// One mesh with one material. pos, nor and uv run in parallel: entry i of each belongs to vertex
// i, and tris holds indices into them. Several shapes may be added to the same part, which is how
// both eyes share one mesh.
struct Part {
    std::string name;
    Rgb colour {0xFFFFFF};
    double glow {0.35};  // emissive share of the colour: keeps the unlit side friendly
    double shine {0.0};  // specular strength
    std::string texture; // empty: plain colour
    std::vector<V3> pos;
    std::vector<V3> nor;
    std::vector<std::array<double, 2>> uv;
    std::vector<std::array<int, 3>> tris;

    // Adding vertices only through here keeps the three arrays equally long. The returned index is
    // what triangle() expects; the normal may have any length.
    int vertex(V3 p, V3 n, double u, double v) {
        pos.push_back(p);
        nor.push_back(unit(n));
        uv.push_back({u, v});
        return static_cast<int>(pos.size()) - 1;
    }
    // Front faces turn clockwise as seen from outside: (b - a) × (c - b) points outwards.
    void triangle(int a, int b, int c) {
        const V3 faceNormal = cross(pos[b] - pos[a], pos[c] - pos[b]);
        // Grids collapse to a point at the poles of an ellipsoid, where two corners coincide apart
        // from rounding. Those triangles have no area and no usable direction, so they are
        // dropped.
        if (length(faceNormal) < 1e-10) {
            return;
        }
        // The vertex normals decide which side is outside, so the shape functions can pass corners
        // in either order. This relies on their normals pointing outwards; an inward normal would
        // turn the face inside out.
        if (dot(faceNormal, nor[a] + nor[b] + nor[c]) < 0) {
            std::swap(b, c);
        }
        tris.push_back({a, b, c});
    }
};

// An ellipsoid with the half axes ax, ay, az (perpendicular, any length).
void ellipsoid(Part& part, V3 c, V3 ax, V3 ay, V3 az, int slices = 24, int stacks = 16) {
    // Indices are relative to what the part already holds, so a second shape does not connect to
    // the first one's vertices.
    const int first = static_cast<int>(part.pos.size());
    // The lengths divide the normal's components below, so each half axis must be longer than
    // zero.
    const double la = length(ax), lb = length(ay), lc = length(az);
    for (int i = 0; i <= stacks; ++i) {
        const double theta = pi * i / stacks;
        // The last column repeats the first one's positions with u = 1 instead of 0. Sharing those
        // vertices would squeeze the whole texture backwards into the last slice.
        for (int j = 0; j <= slices; ++j) {
            const double phi = 2 * pi * j / slices;
            const V3 p {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            // An ellipsoid's normal is not its radius direction: each component is divided by the
            // half axis, which tilts the normal towards the short axes. With half axes 2 and 1,
            // the point halfway between them in angle leans twice as much towards the short one.
            const V3 n = unit(ax) * (p.x / la) + unit(ay) * (p.y / lb) + unit(az) * (p.z / lc);
            part.vertex(c + ax * p.x + ay * p.y + az * p.z, n, double(j) / slices, double(i) / stacks);
        }
    }
    // Each grid cell becomes two triangles, with a and b in neighbouring rings. The default 24 ×
    // 16 grid asks for 768 triangles, of which 48 at the two poles are dropped by triangle().
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const int a = first + i * (slices + 1) + j;
            const int b = a + slices + 1;
            part.triangle(a, b, b + 1);
            part.triangle(a, b + 1, a + 1);
        }
    }
}

void sphere(Part& part, V3 c, V3 r) {
    ellipsoid(part, c, {r.x, 0, 0}, {0, r.y, 0}, {0, 0, r.z});
}

// A flat ellipsoid lying on a surface with the outward normal n: radii r across, depth along n.
void patch(Part& part, V3 c, V3 n, double rx, double ry, double depth) {
    // basisAround changes its helper at |n.y| = 0.9, which would tilt the patch on steep surfaces.
    // The test below keeps u horizontal until n is within about 12 degrees of vertical (sine 0.2),
    // where a horizontal direction is no longer well defined and the first basis stays.
    V3 u, v;
    basisAround(unit(n), u, v);
    // Keep the long axis level: u horizontal when possible.
    const V3 level = unit(cross(V3 {0, 1, 0}, unit(n)));
    if (length(cross(V3 {0, 1, 0}, unit(n))) > 0.2) {
        u = level;
        v = unit(cross(unit(n), u));
    }
    // The third half axis lies along n, so a small depth gives a shallow bulge on the surface.
    // Half of it lies beneath c.
    ellipsoid(part, c, u * rx, v * ry, unit(n) * depth, 16, 10);
}

// A round tube through the points, closed by balls at both ends.
void tube(Part& part, const std::vector<V3>& points, double radius, int sides = 12) {
    // Needs at least two points: the v coordinate divides by the number of points minus one.
    const int first = static_cast<int>(part.pos.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        // An inner point takes its direction from the neighbour before to the neighbour after,
        // which puts its ring midway through the bend. The clamped indices make the two end points
        // use their single neighbour.
        const V3 tangent = unit(points[std::min(k + 1, points.size() - 1)] - points[k > 0 ? k - 1 : 0]);
        V3 u, v;
        basisAround(tangent, u, v);
        for (int s = 0; s <= sides; ++s) {
            const double a = 2 * pi * s / sides;
            const V3 n = u * std::cos(a) + v * std::sin(a);
            part.vertex(points[k] + n * radius, n, double(s) / sides, double(k) / (points.size() - 1));
        }
    }
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        for (int s = 0; s < sides; ++s) {
            const int a = first + static_cast<int>(k) * (sides + 1) + s;
            const int b = a + sides + 1;
            part.triangle(a, b, b + 1);
            part.triangle(a, b + 1, a + 1);
        }
    }
    // The side wall is open at both ends. A ball of the same radius closes each end and rounds it
    // off.
    sphere(part, points.front(), {radius, radius, radius});
    sphere(part, points.back(), {radius, radius, radius});
}

void cone(Part& part, V3 base, V3 tip, double radius, int sides = 16) {
    const V3 axis = unit(tip - base);
    const double height = length(tip - base);
    V3 u, v;
    basisAround(axis, u, v);
    const int first = static_cast<int>(part.pos.size());
    for (int s = 0; s <= sides; ++s) {
        const double a = 2 * pi * s / sides;
        const V3 radial = u * std::cos(a) + v * std::sin(a);
        // The normal must be perpendicular to the slanted side, which runs along axis * height -
        // radial * radius. The dot product with radial * height + axis * radius is height * radius
        // - radius * height = 0.
        const V3 n = unit(radial * height + axis * radius);
        part.vertex(base + radial * radius, n, double(s) / sides, 1);
        // The tip is stored once per side, each time with that side's normal, because a single
        // shared tip normal could not shade the slope evenly.
        part.vertex(tip, n, double(s) / sides, 0);
    }
    for (int s = 0; s < sides; ++s) {
        // Base and tip vertices alternate, so a is a base point, a + 1 its tip and a + 2 the next
        // base point. One triangle per side is enough because the other half of the cell would
        // have no area.
        const int a = first + 2 * s;
        part.triangle(a, a + 1, a + 2);
    }
    // The base disc has its own vertices with normals along -axis. Reusing the rim vertices of the
    // side would shade the edge as if it were round.
    const int centre = part.vertex(base, axis * -1, 0.5, 0.5);
    const int ring = static_cast<int>(part.pos.size());
    for (int s = 0; s <= sides; ++s) {
        const double a = 2 * pi * s / sides;
        part.vertex(base + (u * std::cos(a) + v * std::sin(a)) * radius, axis * -1, 0.5, 0.5);
    }
    for (int s = 0; s < sides; ++s) {
        part.triangle(centre, ring + s, ring + s + 1);
    }
}

// ---- the creature's layout ----

struct Head {
    // Also used for the body, since surface() and normal() need nothing but a centre and radii.
    V3 centre;
    V3 radii;
    // The point of the head's surface in the direction given by yaw (0 = straight at the viewer,
    // positive = to the creature's left as the viewer sees it on the right) and pitch (up).
    V3 surface(double yaw, double pitch, double lift = 1.0) const {
        // Yaw 0 and pitch 0 give (0, 0, -1), straight at the viewer. A lift below 1 moves the
        // point towards the centre and sinks a feature into the surface, while a lift above 1
        // raises it.
        const V3 d {std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
        return centre + V3 {d.x * radii.x, d.y * radii.y, d.z * radii.z} * lift;
    }
    V3 normal(double yaw, double pitch) const {
        const V3 p = surface(yaw, pitch) - centre;
        // Dividing by the squared radii gives the ellipsoid's true normal. On a head that is not a
        // sphere, the direction from the centre would set eyes and cheeks at a slant.
        return unit({p.x / (radii.x * radii.x), p.y / (radii.y * radii.y), p.z / (radii.z * radii.z)});
    }
};

// Positions are in the creature's own space. The builders and the animation keys both take the
// shoulders from here, which keeps the arms attached while they move.
struct Layout {
    V3 bodyCentre;
    V3 bodyRadii;
    Head head;
    V3 shoulderLeft, shoulderRight;
    double bottom {0};
};

Layout layoutOf(const CreatureDesign& d) {
    Layout l;
    if (d.shape == "stacked") {
        l.bodyRadii = {0.75 * d.width, 0.7 * d.height, 0.65 * d.width};
        l.bodyCentre = {0, -0.45 * d.height, 0};
        const double r = 0.72 * d.width;
        // The head is lowered to overlap the body. With width and height 1, the body's top is at
        // 0.25 and the head's centre at 0.79 with a half height of about 0.66, so the head starts
        // near 0.13 and hides the joint.
        l.head = {{0, l.bodyCentre.y + l.bodyRadii.y + r * 0.75, 0}, {r, r * 0.92, r * 0.9}};
        l.shoulderLeft = {-l.bodyRadii.x * 0.85, l.bodyCentre.y + 0.2 * l.bodyRadii.y, 0};
    } else {
        l.bodyRadii = {d.width, d.height, 0.85 * d.width};
        l.bodyCentre = {0, 0, 0};
        // Every shape other than "stacked" has no separate head: the face, ears and extras are
        // placed on the body's own ellipsoid.
        l.head = {l.bodyCentre, l.bodyRadii};
        l.shoulderLeft = {-l.bodyRadii.x * 0.92, -0.1 * l.bodyRadii.y, 0};
    }
    l.shoulderRight = {-l.shoulderLeft.x, l.shoulderLeft.y, l.shoulderLeft.z};
    l.bottom = l.bodyCentre.y - l.bodyRadii.y;
    return l;
}

Rgb darker(Rgb c, double t) {
    return mix(c, 0x000000, t);
}
Rgb lighter(Rgb c, double t) {
    return mix(c, 0xFFFFFF, t);
}

// Each list becomes one frame, and everything in a list moves as one rigid piece.
struct Model {
    std::deque<Part> body;  // parts of the body frame (a deque: references to parts stay valid)
    std::deque<Part> left;  // the left arm (viewer's left), pivot at its shoulder
    std::deque<Part> right; // the right arm
};

// The part is appended first and filled by the caller through the returned reference. Callers may
// hold several of these at once, as buildFace does, which is why the lists must not become
// vectors.
Part& add(std::deque<Part>& parts, const std::string& name, Rgb colour, double glow = 0.35,
          double shine = 0.0) {
    parts.push_back({});
    Part& p = parts.back();
    p.name = name;
    p.colour = colour;
    p.glow = glow;
    p.shine = shine;
    return p;
}

void buildFace(Model& m, const Layout& l, const CreatureDesign& d) {
    const Head& h = l.head;
    // The smaller radius sets the eye size, so eyes still fit on a wide, flat or narrow head.
    const double eyeSize = 0.26 * std::min(h.radii.x, h.radii.y);
    const double eyePitch = d.shape == "stacked" ? 0.12 : 0.28;
    Part& whites = add(m.body, "EyeWhites", 0xFFFFFF, 0.75, 0.3);
    Part& pupils = add(m.body, "Pupils", 0x202030, 0.1, 0.9);
    Part& sparkle = add(m.body, "Sparkles", 0xFFFFFF, 1.0);
    for (const double side : {-1.0, 1.0}) {
        const double yaw = side * 0.36;
        const V3 n = h.normal(yaw, eyePitch);
        const V3 c = h.surface(yaw, eyePitch, 0.97);
        patch(whites, c, n, eyeSize, eyeSize * 1.2, eyeSize * 0.45);
        // The layers are stacked outwards so that they do not hide each other. Measured from c in
        // eye sizes along n, the white reaches 0.45, the pupil 0.3 + 0.3 = 0.6 and the sparkle
        // 0.52 + 0.2 = 0.72. Changing one depth means checking the next layer.
        const V3 pc = c + n * (eyeSize * 0.3) + V3 {0, -eyeSize * 0.12, 0};
        patch(pupils, pc, n, eyeSize * 0.62, eyeSize * 0.78, eyeSize * 0.3);
        V3 u, v;
        basisAround(n, u, v);
        // The sideways shift has no factor side, so both eyes catch the light at the same side
        // instead of mirroring each other.
        const V3 sc = pc + n * (eyeSize * 0.22) + V3 {-eyeSize * 0.22, eyeSize * 0.3, 0};
        sphere(sparkle, sc, {eyeSize * 0.2, eyeSize * 0.2, eyeSize * 0.2});
    }
    // A smile: a tube along an arc, lower in the middle.
    Part& mouth = add(m.body, "Smile", 0x7A2030, 0.3);
    std::vector<V3> arc;
    for (int k = 0; k <= 10; ++k) {
        const double yaw = -0.28 + 0.56 * k / 10;
        // The parabola raises the corners. At yaw ±0.28 it adds 1.3 * 0.0784, about 0.10, so with
        // eyePitch 0.28 the middle lies at pitch -0.14 and the corners at about -0.04.
        const double pitch = eyePitch - 0.42 + 1.3 * yaw * yaw;
        arc.push_back(h.surface(yaw, pitch, 1.01));
    }
    tube(mouth, arc, 0.035 * h.radii.x, 8);
    Part& cheeks = add(m.body, "Cheeks", 0xFF8FA8, 0.5);
    for (const double side : {-1.0, 1.0}) {
        const double yaw = side * 0.62;
        const double pitch = eyePitch - 0.3;
        patch(cheeks, h.surface(yaw, pitch, 0.99), h.normal(yaw, pitch), 0.13 * h.radii.x, 0.09 * h.radii.x,
              0.04 * h.radii.x);
    }
}

void buildEars(Model& m, const Layout& l, const CreatureDesign& d) {
    const Head& h = l.head;
    if (d.ears == "none") {
        return;
    }
    Part& ears = add(m.body, "Ears", d.body);
    Part& inner = add(m.body, "EarInsides", d.accent);
    for (const double side : {-1.0, 1.0}) {
        // A lift of 0.9 puts the root inside the head, so no gap shows where the ear meets the
        // curved surface.
        const V3 root = h.surface(side * 0.55, 1.0, 0.9);
        const V3 out = unit(V3 {side * 0.45, 1.0, 0});
        if (d.ears == "round") {
            const double r = 0.3 * h.radii.x;
            patch(ears, root + out * (r * 0.6), V3 {0, 0, -1}, r, r, r * 0.4);
            // The inside is moved forward by 0.3 r and is 0.2 r deep, so it ends at 0.5 r, just in
            // front of the ear's 0.4 r. With less it would vanish inside the ear.
            patch(inner, root + out * (r * 0.6) + V3 {0, 0, -r * 0.3}, V3 {0, 0, -1}, r * 0.6, r * 0.6,
                  r * 0.2);
        } else if (d.ears == "cone" || d.ears == "cat") {
            const double len = (d.ears == "cat" ? 0.55 : 0.7) * h.radii.y;
            cone(ears, root - out * 0.05, root + out * len, 0.28 * h.radii.x);
            cone(inner, root + out * 0.02 + V3 {0, 0, -0.06}, root + out * (len * 0.75) + V3 {0, 0, -0.06},
                 0.16 * h.radii.x);
        } else if (d.ears == "long") {
            const V3 tipDir = unit(V3 {side * 0.25, 1.0, 0.05});
            const double len = 1.1 * h.radii.y;
            const V3 c = root + tipDir * (len * 0.5);
            // The centre lies half a length up from the root but the half axis is 0.55 of the
            // length, so the lower end passes the root and goes into the head. The cross product
            // gives the width axis, across the ear and square to its length.
            ellipsoid(ears, c, unit(cross(tipDir, V3 {0, 0, 1})) * (0.22 * h.radii.x), tipDir * (len * 0.55),
                      V3 {0, 0, 0.12 * h.radii.x});
            ellipsoid(inner, c + V3 {0, 0, -0.07 * h.radii.x},
                      unit(cross(tipDir, V3 {0, 0, 1})) * (0.12 * h.radii.x), tipDir * (len * 0.42),
                      V3 {0, 0, 0.06 * h.radii.x});
        } else if (d.ears == "leaf") {
            // Leaf ears are drawn in the accent colour alone and point mostly sideways.
            const V3 tipDir = unit(V3 {side * 1.0, 0.55, 0});
            const double len = 0.8 * h.radii.x;
            ellipsoid(inner, root + tipDir * (len * 0.5), tipDir * (len * 0.55),
                      V3 {0, 0.25 * h.radii.x, 0} + V3 {0, 0, 0}, V3 {0, 0, 0.06 * h.radii.x});
        }
    }
}

void buildLimbs(Model& m, const Layout& l, const CreatureDesign& d) {
    const double armRadius = 0.16 * d.width;
    for (const double side : {-1.0, 1.0}) {
        // The part goes into the arm's own list, so its coordinates count from the shoulder.
        // writeFrame adds the shoulder offset later; adding it here as well would shift the arm
        // twice.
        Part& arm = add(side < 0 ? m.left : m.right, side < 0 ? "ArmL" : "ArmR", d.body);
        // Arm frames put the shoulder at their origin.
        const V3 hand {side * 0.42 * d.width, -0.38 * d.height, -0.18 * d.width};
        // The middle point is pushed outwards a little to bend the arm at the elbow. The hand's
        // ball is larger than the tube's end and covers it.
        tube(arm, {{0, 0, 0}, hand * 0.5 + V3 {side * 0.04, 0, 0}, hand}, armRadius);
        sphere(arm, hand, {armRadius * 1.35, armRadius * 1.3, armRadius * 1.3});
    }
    // The feet belong to the body list, so they rise with the torso in a hop.
    Part& feet = add(m.body, "Feet", d.accent);
    for (const double side : {-1.0, 1.0}) {
        sphere(feet, {side * 0.42 * l.bodyRadii.x, l.bottom + 0.06, -0.25 * l.bodyRadii.z},
               {0.3 * d.width, 0.16 * d.width, 0.38 * d.width});
    }
}

void buildTail(Model& m, const Layout& l, const CreatureDesign& d) {
    // A point slightly inside the body's rear, below its middle, so that a tail grows out of the
    // surface.
    const V3 back {0, l.bodyCentre.y - 0.35 * l.bodyRadii.y, l.bodyRadii.z * 0.92};
    if (d.tail == "ball") {
        Part& tail = add(m.body, "Tail", d.belly);
        const double r = 0.28 * d.width;
        sphere(tail, back + V3 {0, 0, r * 0.6}, {r, r, r});
    } else if (d.tail == "curl") {
        Part& tail = add(m.body, "Tail", d.accent);
        std::vector<V3> curve;
        for (int k = 0; k <= 12; ++k) {
            const double t = k / 12.0;
            // The curl turns through 1.6 pi, or 288 degrees. Its height peaks at 0.55 * width
            // after half a turn (t = 0.625), the depth swing shrinks by up to 40 percent, and the
            // sideways drift keeps the loop from running into itself. A tail value that is neither
            // "ball" nor "curl" adds nothing.
            const double a = t * 1.6 * pi;
            curve.push_back(back + V3 {0.5 * t * d.width, 0.55 * d.width * (1 - std::cos(a)) * 0.5,
                                       0.1 + 0.5 * d.width * std::sin(a) * (1 - 0.4 * t)});
        }
        tube(tail, curve, 0.08 * d.width);
    }
}

void buildExtra(Model& m, const Layout& l, const CreatureDesign& d) {
    const Head& h = l.head;
    // The crown of the head, slightly sunk, used as the base for horn and top fin. The horn leans
    // forwards (-z), the fin backwards.
    const V3 top = h.surface(0, pi / 2, 0.95);
    if (d.extra == "antennae") {
        Part& stalks = add(m.body, "Antennae", darker(d.body, 0.3));
        Part& tips = add(m.body, "AntennaTips", d.accent, 0.6, 0.5);
        for (const double side : {-1.0, 1.0}) {
            const V3 root = h.surface(side * 0.35, 1.1, 0.95);
            std::vector<V3> stalk;
            for (int k = 0; k <= 6; ++k) {
                const double t = k / 6.0;
                stalk.push_back(root + V3 {side * 0.35 * t * d.width, 0.7 * t * d.height, -0.1 * t});
            }
            tube(stalks, stalk, 0.04 * d.width, 8);
            const double r = 0.13 * d.width;
            sphere(tips, stalk.back(), {r, r, r});
        }
    } else if (d.extra == "horn") {
        Part& horn = add(m.body, "Horn", d.accent, 0.5, 0.4);
        cone(horn, top - V3 {0, 0.08, 0.1}, top + V3 {0, 0.55 * d.height, -0.2}, 0.18 * d.width);
    } else if (d.extra == "wings") {
        Part& wings = add(m.body, "Wings", lighter(d.accent, 0.4), 0.6, 0.3);
        for (const double side : {-1.0, 1.0}) {
            const V3 c =
                l.bodyCentre + V3 {side * 0.75 * l.bodyRadii.x, 0.35 * l.bodyRadii.y, 0.6 * l.bodyRadii.z};
            // The first two axes are perpendicular for either side, since side * (-0.6 * side) +
            // 0.6 * 1 = 0. Their cross product supplies the thin third axis, so a wing keeps its
            // shape when it is mirrored.
            ellipsoid(wings, c, unit(V3 {side, 0.6, 0.3}) * (0.6 * d.width),
                      unit(V3 {-0.6 * side, 1, 0}) * (0.32 * d.width),
                      unit(cross(unit(V3 {side, 0.6, 0.3}), unit(V3 {-0.6 * side, 1, 0}))) *
                          (0.05 * d.width));
        }
    } else if (d.extra == "shell") {
        Part& shell = add(m.body, "Shell", d.accent, 0.35, 0.4);
        // The shell is moved back by 0.35 of the body's depth and is 0.8 deep, so it spans from
        // -0.45 to 1.15 of that depth. It stands out behind while face and belly stay free.
        sphere(shell, l.bodyCentre + V3 {0, 0.05, 0.35 * l.bodyRadii.z},
               {l.bodyRadii.x * 1.02, l.bodyRadii.y * 0.95, l.bodyRadii.z * 0.8});
        Part& spots = add(m.body, "ShellSpots", lighter(d.accent, 0.35), 0.45);
        for (const double a : {-0.7, 0.0, 0.7}) {
            // n has two uses: scaled by the shell's radii it gives the spot's position, and as a
            // direction it orients the patch. The angles stay within ±0.7, so all three spots lie
            // on the rear.
            const V3 n = unit(V3 {std::sin(a), 0.45, std::cos(a)});
            const V3 c = l.bodyCentre + V3 {0, 0.05, 0.35 * l.bodyRadii.z} +
                         V3 {n.x * l.bodyRadii.x, n.y * l.bodyRadii.y * 0.95, n.z * l.bodyRadii.z * 0.8};
            patch(spots, c, n, 0.22 * d.width, 0.22 * d.width, 0.05);
        }
    } else if (d.extra == "fins") {
        Part& fins = add(m.body, "Fins", d.accent, 0.45, 0.3);
        cone(fins, top - V3 {0, 0.1, -0.05}, top + V3 {0, 0.5 * d.height, 0.35}, 0.2 * d.width);
        for (const double side : {-1.0, 1.0}) {
            ellipsoid(fins, l.bodyCentre + V3 {side * 1.0 * l.bodyRadii.x, 0.3 * l.bodyRadii.y, 0.2},
                      V3 {side * 0.35 * d.width, 0.2 * d.width, 0}, V3 {0, 0.22 * d.width, 0},
                      V3 {0, 0, 0.06 * d.width});
        }
    } else if (d.extra == "cap") {
        Part& cap = add(m.body, "Cap", d.accent, 0.35, 0.2);
        // The cap covers heights from 0.05 to 1.05 of the head's radius above its centre, and is 8
        // percent wider than the head so that its rim shows.
        const V3 c = h.centre + V3 {0, h.radii.y * 0.55, 0.05};
        sphere(cap, c, {h.radii.x * 1.08, h.radii.y * 0.5, h.radii.z * 1.08});
        Part& stem = add(m.body, "Stem", darker(d.accent, 0.4));
        tube(stem, {c + V3 {0, h.radii.y * 0.4, 0}, c + V3 {0.08, h.radii.y * 0.75, 0.05}}, 0.06 * d.width,
             8);
    } else if (d.extra == "crest") {
        Part& crest = add(m.body, "Crest", d.accent, 0.5, 0.2);
        for (int k = -1; k <= 1; ++k) {
            const V3 root = h.surface(k * 0.3, 1.25, 0.92);
            const double r = (k == 0 ? 0.26 : 0.2) * d.width;
            // The ball's centre is 0.9 r above the root and its half height 1.1 r, so 0.2 r of it
            // sinks in. The middle ball is the largest.
            sphere(crest, root + V3 {k * 0.1, r * 0.9, 0.05}, {r * 0.75, r * 1.1, r * 0.75});
        }
    }
}

Model buildModel(const CreatureDesign& d) {
    Model m;
    const Layout l = layoutOf(d);
    // A textured part gets a white material so that the material does not tint the picture;
    // creatureTexture already paints the body colour. The head must follow the same rule or it
    // would not match.
    Part& body = add(m.body, "Body", d.texture.empty() ? d.body : 0xFFFFFF);
    body.texture = d.texture;
    sphere(body, l.bodyCentre, l.bodyRadii);
    if (d.shape == "stacked") {
        Part& head = add(m.body, "Head", d.texture.empty() ? d.body : 0xFFFFFF);
        head.texture = d.texture;
        sphere(head, l.head.centre, l.head.radii);
    }
    Part& belly = add(m.body, "Belly", d.belly, 0.45);
    // On a single-ellipsoid creature the belly is moved down to leave room for the face. A stacked
    // one has its face on the head, so the belly can sit at the middle of the body.
    const double bellyPitch = d.shape == "stacked" ? 0.0 : -0.45;
    const Head bodyShape {l.bodyCentre, l.bodyRadii};
    patch(belly, bodyShape.surface(0, bellyPitch, 0.93), bodyShape.normal(0, bellyPitch),
          0.62 * l.bodyRadii.x, 0.5 * l.bodyRadii.y, 0.2 * l.bodyRadii.z);
    buildFace(m, l, d);
    buildEars(m, l, d);
    buildLimbs(m, l, d);
    buildTail(m, l, d);
    buildExtra(m, l, d);
    return m;
}

// ---- the .x text ----

std::string num(double v) {
    char text[32];
    // Values that would round to zero are set to zero first, so -0.00003 gives 0.0000 and not
    // -0.0000. This keeps rounding noise out of the text.
    std::snprintf(text, sizeof text, "%.4f", std::abs(v) < 0.00005 ? 0.0 : v);
    return text;
}

// Channels become 0 to 1 before scaling: white at 0.35 gives 0.3500;0.3500;0.3500. There is no
// closing separator, because callers continue differently after it.
std::string colourText(Rgb c, double scale) {
    return num(redOf(c) / 255.0 * scale) + ";" + num(greenOf(c) / 255.0 * scale) + ";" +
           num(blueOf(c) / 255.0 * scale);
}

// The .x text format is strict about separators: each member ends with a semicolon, array elements
// are joined by commas, and the last element takes a semicolon in place of the comma. A wrong one
// makes the rest of the file unreadable to a parser.
void writeMesh(std::string& out, const Part& p, const std::string& indent) {
    out += indent + "Mesh " + p.name + " {\n" + indent + " " + std::to_string(p.pos.size()) + ";\n";
    for (std::size_t i = 0; i < p.pos.size(); ++i) {
        out += indent + " " + num(p.pos[i].x) + ";" + num(p.pos[i].y) + ";" + num(p.pos[i].z) + ";" +
               (i + 1 < p.pos.size() ? ",\n" : ";\n");
    }
    // The face list is written twice, for the positions and again for the normals. Both can use
    // the same indices because each vertex has exactly one normal.
    const auto faces = [&out, &p, &indent]() {
        out += indent + " " + std::to_string(p.tris.size()) + ";\n";
        for (std::size_t i = 0; i < p.tris.size(); ++i) {
            out += indent + " 3;" + std::to_string(p.tris[i][0]) + "," + std::to_string(p.tris[i][1]) + "," +
                   std::to_string(p.tris[i][2]) + ";" + (i + 1 < p.tris.size() ? ",\n" : ";\n");
        }
    };
    faces();
    out += indent + " MeshMaterialList {\n" + indent + "  1;\n" + indent + "  " +
           std::to_string(p.tris.size()) + ";\n" + indent + "  ";
    // One material serves the whole mesh, so each face refers to index 0. Three faces give
    // 0,0,0;;.
    for (std::size_t i = 0; i < p.tris.size(); ++i) {
        out += i + 1 < p.tris.size() ? "0," : "0;;\n";
    }
    // The members have no names in the text, so their order counts: face colour with alpha,
    // specular power, specular colour, emissive colour. The power is 24 for a shiny part and 0 for
    // a dull one.
    out += indent + "  Material {\n" + indent + "   " + colourText(p.colour, 1.0) + ";1.0000;;\n" + indent +
           "   " + num(p.shine > 0 ? 24.0 : 0.0) + ";\n" + indent + "   " + num(p.shine) + ";" +
           num(p.shine) + ";" + num(p.shine) + ";;\n" + indent + "   " + colourText(p.colour, p.glow) +
           ";;\n";
    if (!p.texture.empty()) {
        out += indent + "   TextureFilename { \"" + p.texture + "\"; }\n";
    }
    out += indent + "  }\n" + indent + " }\n";
    out += indent + " MeshNormals {\n" + indent + " " + std::to_string(p.nor.size()) + ";\n";
    for (std::size_t i = 0; i < p.nor.size(); ++i) {
        out += indent + " " + num(p.nor[i].x) + ";" + num(p.nor[i].y) + ";" + num(p.nor[i].z) + ";" +
               (i + 1 < p.nor.size() ? ",\n" : ";\n");
    }
    faces();
    out += indent + " }\n";
    // Coordinates are left out for plain parts, which have no picture to map.
    if (!p.texture.empty()) {
        out += indent + " MeshTextureCoords {\n" + indent + " " + std::to_string(p.uv.size()) + ";\n";
        for (std::size_t i = 0; i < p.uv.size(); ++i) {
            out += indent + " " + num(p.uv[i][0]) + ";" + num(p.uv[i][1]) + ";" +
                   (i + 1 < p.uv.size() ? ",\n" : ";\n");
        }
        out += indent + " }\n";
    }
    out += indent + "}\n";
}

std::string matrixText(V3 t) {
    // An identity matrix with the offset in the last row, since the .x format multiplies row
    // vectors from the left.
    return "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0," + num(t.x) + "," + num(t.y) + "," + num(t.z) +
           ",1.0;;";
}

void writeFrame(std::string& out, const std::string& name, V3 offset, const std::deque<Part>& parts) {
    out += " Frame " + name + " {\n  FrameTransformMatrix { " + matrixText(offset) + " }\n";
    for (const Part& p : parts) {
        writeMesh(out, p, "  ");
    }
    out += " }\n";
}

// values holds four numbers for a rotation and three for a position; the count is written in front
// of them.
struct Key {
    int time;
    std::vector<double> values;
};

struct Keys {
    int type; // 0 rotation, 1 scale, 2 position
    std::vector<Key> keys;
};

// One track of the frame: its key lists in the order rotation, scale, position.
void writeAnimation(std::string& out, const std::string& frame, const std::vector<Keys>& lists) {
    out += " Animation {\n  { " + frame + " }\n";
    for (const Keys& list : lists) {
        out += "  AnimationKey {\n   " + std::to_string(list.type) + ";\n   " +
               std::to_string(list.keys.size()) + ";\n";
        for (std::size_t i = 0; i < list.keys.size(); ++i) {
            const Key& key = list.keys[i];
            out += "   " + std::to_string(key.time) + ";" + std::to_string(key.values.size()) + ";";
            for (std::size_t k = 0; k < key.values.size(); ++k) {
                out += num(key.values[k]) + (k + 1 < key.values.size() ? "," : ";;");
            }
            out += i + 1 < list.keys.size() ? ",\n" : ";\n";
        }
        out += "  }\n";
    }
    out += " }\n";
}

// Rotation keys hold (w, x, y, z).
std::vector<double> turn(V3 axis, double degrees) {
    // A quaternion holds half the angle, hence 360 and not 180 in the divisor. A turn of 90
    // degrees about z gives (0.7071, 0, 0, 0.7071).
    const double half = degrees * pi / 360.0;
    const V3 a = unit(axis);
    return {std::cos(half), a.x * std::sin(half), a.y * std::sin(half), a.z * std::sin(half)};
}

std::vector<Key> turns(V3 axis, const std::vector<std::pair<int, double>>& angles) {
    std::vector<Key> keys;
    for (const auto& [time, degrees] : angles) {
        keys.push_back({time, turn(axis, degrees)});
    }
    return keys;
}

// One position key at time 0. Keys take the place of the frame's own matrix during playback, so a
// track that only rotates an arm would drop it to the origin; this holds it at the shoulder.
std::vector<Key> hold(V3 p) {
    return {{0, {p.x, p.y, p.z}}};
}

} // namespace

std::string creatureModelText(const CreatureDesign& d) {
    // Arms turn about z; a positive angle lifts the right arm (+x) and lowers the left.
    const Model m = buildModel(d);
    // Computed a second time, since buildModel does not return its layout. The result depends on
    // the design alone, so the shoulders agree with the ones used for the geometry.
    const Layout l = layoutOf(d);
    // The header states text format version 3.02 with 32-bit floats. It must be the very first
    // thing in the text.
    std::string out = "xof 0302txt 0032\n\n";
    out += "Frame " + d.name + " {\n FrameTransformMatrix { " + matrixText({}) + " }\n";
    // The three frames are siblings under the root. A track on the root moves the whole creature,
    // while one on the torso leaves the arms where they are.
    writeFrame(out, "Torso", {}, m.body);
    writeFrame(out, "ArmLeft", l.shoulderLeft, m.left);
    writeFrame(out, "ArmRight", l.shoulderRight, m.right);
    out += "}\n\n";

    // About two seconds at the viewer's 28 steps per second.
    out += "AnimationSet " + d.name + "Greets {\n";
    const V3 z {0, 0, 1};
    if (d.animation == "hop") {
        writeAnimation(
            out, "Torso",
            {{2, {{0, {0, 0, 0}}, {12, {0, 0.45, 0}}, {24, {0, 0, 0}}, {36, {0, 0.3, 0}}, {48, {0, 0, 0}}}}});
        // Because the arms do not follow the torso, they repeat its rise of 0.45 at step 12 and
        // 0.3 at step 36. Change one and the other must change too, or the arms come off in the
        // air. The factor side mirrors the angle so that both arms lift.
        for (const double side : {-1.0, 1.0}) {
            const V3 s = side < 0 ? l.shoulderLeft : l.shoulderRight;
            writeAnimation(out, side < 0 ? "ArmLeft" : "ArmRight",
                           {{0, turns(z, {{0, 0}, {12, side * 70}, {24, 0}, {36, side * 50}, {48, 0}})},
                            {2,
                             {{0, {s.x, s.y, s.z}},
                              {12, {s.x, s.y + 0.45, s.z}},
                              {24, {s.x, s.y, s.z}},
                              {36, {s.x, s.y + 0.3, s.z}},
                              {48, {s.x, s.y, s.z}}}}});
        }
    } else if (d.animation == "wave") {
        // The left arm gets no track and rests in its frame's position. The last key at step 56
        // returns to the start pose, so the wave can repeat without a jump.
        writeAnimation(out, "ArmRight",
                       {{0, turns(z, {{0, 0}, {10, 110}, {18, 80}, {26, 115}, {34, 80}, {42, 110}, {56, 0}})},
                        {2, hold(l.shoulderRight)}});
        writeAnimation(out, "Torso", {{0, turns(z, {{0, 0}, {14, 6}, {28, 0}, {42, 6}, {56, 0}})}});
    } else if (d.animation == "spin") {
        // The quarter-turn keys are needed: 0 and 360 degrees are the same orientation, so those
        // two keys alone would show no movement, and 180-degree steps would leave the direction
        // open.
        writeAnimation(out, d.name,
                       {{0, turns({0, 1, 0}, {{0, 0}, {12, 90}, {24, 180}, {36, 270}, {48, 360}})}});
        for (const double side : {-1.0, 1.0}) {
            writeAnimation(out, side < 0 ? "ArmLeft" : "ArmRight",
                           {{0, turns(z, {{0, 0}, {12, side * 80}, {36, side * 80}, {48, 0}})},
                            {2, hold(side < 0 ? l.shoulderLeft : l.shoulderRight)}});
        }
    } else { // wiggle
        writeAnimation(out, d.name,
                       {{0, turns(z, {{0, 0}, {8, 12}, {16, -12}, {24, 12}, {32, -12}, {40, 0}})}});
        for (const double side : {-1.0, 1.0}) {
            writeAnimation(
                out, side < 0 ? "ArmLeft" : "ArmRight",
                {{0, turns(z, {{0, 0}, {8, side * 30}, {16, -side * 30}, {24, side * 30}, {40, 0}})},
                 {2, hold(side < 0 ? l.shoulderLeft : l.shoulderRight)}});
        }
    }
    out += "}\n";
    return out;
}

Canvas creatureTexture(const CreatureDesign& d, int width, int height) {
    Canvas c(width, height, d.body);
    const Rgb spot = mix(d.body, d.accent, 0.7);
    if (d.pattern == "spots") {
        // Centre x, centre y and radius on a 128 × 64 grid, scaled to the real size. At 256 × 128,
        // {14, 16, 7} becomes a spot at (28, 32) with radius 14.
        const int positions[][3] = {{14, 16, 7}, {46, 40, 9}, {80, 20, 6}, {104, 46, 8},
                                    {30, 50, 5}, {66, 8, 5},  {120, 12, 5}};
        for (const auto& p : positions) {
            c.fillEllipse(p[0] * width / 128.0, p[1] * height / 64.0, p[2] * width / 128.0,
                          p[2] * height / 64.0, spot);
        }
    } else if (d.pattern == "stripes") {
        for (int y = 0; y < height; ++y) {
            // Five sine waves over the height. The threshold 0.35 is passed for about 39 percent
            // of each wave, so at height 64 a stripe is roughly 5 rows thick and repeats every
            // 12.8 rows.
            const double band = std::sin(y * 2 * pi * 5 / height);
            if (band > 0.35) {
                c.fillRect(0, y, width, 1, spot);
            }
        }
    } else if (d.pattern == "dots") {
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 8; ++i) {
                // Odd rows are shifted by half a cell to stagger the dots. The radii are 1/40 of
                // the width and 1/20 of the height, which are equal for a picture twice as wide as
                // high.
                c.fillEllipse((i + 0.5 + 0.5 * (j % 2)) * width / 8.0, (j + 0.5) * height / 4.0, width / 40.0,
                              height / 20.0, lighter(d.body, 0.55));
            }
        }
    } else if (d.pattern == "stars") {
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 5; ++i) {
                c.fillStar((i + 0.5 + 0.5 * (j % 2)) * width / 5.0, (j + 0.5) * height / 3.0, height / 9.0,
                           lighter(d.accent, 0.3));
            }
        }
    }
    return c;
}

Canvas creaturePortrait(const CreatureDesign& d, int size, Rgb background, bool hard) {
    // Drawn four times larger and shrunk, unless hard edges are wanted.
    const int scale = hard ? 1 : 4;
    const double s = size * scale;
    Canvas c(static_cast<int>(s), static_cast<int>(s), background);
    const bool stacked = d.shape == "stacked";
    // Sizes above 1.2 are capped, so the body's half width is at most 0.432 of the picture however
    // large the design is.
    const double w = s * 0.36 * std::min(d.width, 1.2);
    const double bodyH = s * 0.36 * std::min(d.height, 1.2) * (stacked ? 0.7 : 1.0);
    const double cx = s * 0.5;
    const double bodyY = stacked ? s * 0.7 : s * 0.58;
    // Ears and extras behind the head.
    const double headR = stacked ? w * 0.85 : w;
    const double headY = stacked ? bodyY - bodyH - headR * 0.6 : bodyY;
    const double headRy = stacked ? headR * 0.92 : bodyH;
    if (d.ears == "long") {
        for (const double side : {-1.0, 1.0}) {
            c.fillEllipse(cx + side * headR * 0.45, headY - headRy * 1.1, headR * 0.22, headRy * 0.6, d.body,
                          hard);
            c.fillEllipse(cx + side * headR * 0.45, headY - headRy * 1.05, headR * 0.1, headRy * 0.45,
                          d.accent, hard);
        }
    } else if (d.ears != "none") {
        for (const double side : {-1.0, 1.0}) {
            c.fillEllipse(cx + side * headR * 0.62, headY - headRy * 0.8, headR * 0.28, headR * 0.32,
                          d.ears == "leaf" ? d.accent : d.body, hard);
        }
    }
    // There is no depth here, so drawing order decides what is in front. These extras come before
    // the body, which then covers their inner parts.
    if (d.extra == "antennae") {
        for (const double side : {-1.0, 1.0}) {
            c.fillEllipse(cx + side * headR * 0.55, headY - headRy * 1.25, s * 0.05, s * 0.05, d.accent,
                          hard);
        }
    } else if (d.extra == "horn" || d.extra == "fins" || d.extra == "crest") {
        c.fillEllipse(cx, headY - headRy * 0.95, headR * 0.2, headR * 0.35, d.accent, hard);
    } else if (d.extra == "wings" || d.extra == "shell") {
        for (const double side : {-1.0, 1.0}) {
            c.fillEllipse(cx + side * w * 0.95, bodyY - bodyH * 0.2, w * 0.45, bodyH * 0.6,
                          lighter(d.accent, 0.3), hard);
        }
    }
    // Arms, feet, body, head.
    for (const double side : {-1.0, 1.0}) {
        c.fillEllipse(cx + side * w * 1.0, bodyY + bodyH * 0.1, w * 0.2, bodyH * 0.32, d.body, hard);
        c.fillEllipse(cx + side * w * 0.45, bodyY + bodyH * 0.95, w * 0.3, bodyH * 0.16, d.accent, hard);
    }
    c.fillEllipse(cx, bodyY, w, bodyH, d.body, hard);
    c.fillEllipse(cx, bodyY + bodyH * (stacked ? 0.05 : 0.35), w * 0.6, bodyH * 0.5, d.belly, hard);
    if (stacked) {
        c.fillEllipse(cx, headY, headR, headRy, d.body, hard);
    }
    // The cap has to wait until the head is painted, but must come before the face so that it
    // cannot cover the eyes.
    if (d.extra == "cap") {
        c.fillEllipse(cx, headY - headRy * 0.55, headR * 1.05, headRy * 0.5, d.accent, hard);
    }
    // Face.
    const double eyeY = headY - headRy * (stacked ? 0.1 : 0.25);
    const double eyeR = headR * 0.24;
    for (const double side : {-1.0, 1.0}) {
        const double ex = cx + side * headR * 0.36;
        c.fillEllipse(ex, eyeY, eyeR, eyeR * 1.2, 0xFFFFFF, hard);
        c.fillEllipse(ex, eyeY + eyeR * 0.15, eyeR * 0.62, eyeR * 0.78, 0x202030, hard);
        if (!hard) {
            c.fillEllipse(ex - eyeR * 0.2, eyeY - eyeR * 0.2, eyeR * 0.2, eyeR * 0.2, 0xFFFFFF);
        }
        c.fillEllipse(cx + side * headR * 0.62, eyeY + eyeR * 1.5, eyeR * 0.45, eyeR * 0.3, 0xFF8FA8, hard);
    }
    // Smile: a thick arc.
    const double mouthY = eyeY + eyeR * 1.6;
    // Seventeen discs along a parabola. They are 0.0325 headR apart with a radius of 0.06 headR,
    // so they merge into one line. The middle is lowest because y grows downwards.
    for (int k = 0; k <= 16; ++k) {
        const double t = -1.0 + 2.0 * k / 16;
        c.fillEllipse(cx + t * headR * 0.26, mouthY + (1 - t * t) * headR * 0.12, headR * 0.06, headR * 0.06,
                      0x7A2030, hard);
    }
    return hard ? c : c.shrunk(scale);
}

CreatureDesign missingDesign() {
    // Only the fields set here differ from the defaults of CreatureDesign. The grey tones set the
    // result apart from a coloured creature.
    CreatureDesign d;
    d.name = "MissingWub";
    d.body = 0xB8B8C8;
    d.belly = 0xDCDCE6;
    d.accent = 0x9090A8;
    d.ears = "round";
    d.animation = "wiggle";
    return d;
}
