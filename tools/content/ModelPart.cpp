/*
 * Builds a triangle mesh from round and flat solids. The shape methods first append positions and
 * normals through vertex(), then join them by index through triangle(), which drops degenerate
 * faces and settles the winding from the normals. Positions and normals grow in step, and a shape
 * notes the vertex count before it starts so that its indices begin at its own vertices. roughen()
 * reworks the vertices from a given index to the end, so it has to run before other shapes are
 * added that should stay smooth.
 */
#include "tools/content/ModelPart.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr double pi = 3.14159265358979323846;
// Profile edges bending more than this stay sharp.
const double creaseCosine = std::cos(50.0 * pi / 180.0);

// Two axes perpendicular to n.
void basisAround(Point3 n, Point3& u, Point3& v) {
    // The helper must not be nearly parallel to n, or the cross product would shrink to nothing.
    // Within about 26 degrees of the y axis the x axis is used instead.
    const Point3 helper = std::abs(n.y) < 0.9 ? Point3 {0, 1, 0} : Point3 {1, 0, 0};
    u = unit(cross(helper, n));
    v = unit(cross(n, u));
}

} // namespace

Point3 operator+(Point3 a, Point3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 operator-(Point3 a, Point3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 operator*(Point3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double dot(Point3 a, Point3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point3 cross(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Point3 a) {
    return std::sqrt(dot(a, a));
}
Point3 unit(Point3 a) {
    const double l = length(a);
    // A vector too short to have a direction becomes straight up, which avoids a division by zero.
    return l > 1e-12 ? a * (1.0 / l) : Point3 {0, 1, 0};
}

ModelPart::ModelPart(std::string name, Rgb colour, double glow, double shine)
    : m_name(std::move(name)), m_colour(colour), m_glow(glow), m_shine(shine) {}

int ModelPart::vertex(Point3 p, Point3 n) {
    m_pos.push_back(p);
    // Normals are scaled here, so callers may pass any length.
    m_nor.push_back(unit(n));
    return static_cast<int>(m_pos.size()) - 1;
}

// Front faces are wound as the creature models' are: (b - a) × (c - b) points outwards.
void ModelPart::triangle(int a, int b, int c) {
    const Point3 faceNormal = cross(m_pos[b] - m_pos[a], m_pos[c] - m_pos[b]);
    // The cross product is twice the triangle's area. Near zero means that corners coincide, as
    // they do at the poles of an ellipsoid or where a lathe profile touches its axis.
    if (length(faceNormal) < 1e-10) {
        return;
    }
    // The vertex normals decide which side is outside, so shapes can pass the corners in either
    // order as long as their normals point outwards.
    if (dot(faceNormal, m_nor[a] + m_nor[b] + m_nor[c]) < 0) {
        std::swap(b, c);
    }
    m_tris.push_back({a, b, c});
}

// Expects the corners in order around the edge, since it splits along the diagonal from a to c.
// The four vertices are its own, so neighbouring faces do not share normals and the edges look
// sharp.
void ModelPart::quad(Point3 a, Point3 b, Point3 c, Point3 d, Point3 n) {
    const int ia = vertex(a, n), ib = vertex(b, n), ic = vertex(c, n), id = vertex(d, n);
    triangle(ia, ib, ic);
    triangle(ia, ic, id);
}

void ModelPart::ellipsoid(Point3 c, Point3 ax, Point3 ay, Point3 az, int slices, int stacks) {
    const int first = static_cast<int>(m_pos.size());
    const double la = length(ax), lb = length(ay), lc = length(az);
    for (int i = 0; i <= stacks; ++i) {
        const double theta = pi * i / stacks;
        // The column at the full turn repeats the first one, which gives slices + 1 vertices per
        // row and lets the grid below join up without wrapping.
        for (int j = 0; j <= slices; ++j) {
            const double phi = 2 * pi * j / slices;
            const Point3 p {std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            // Dividing by the half axis tilts the normal towards the shorter axis, as the true
            // surface does: with half axes 2 and 1, the point at 45 degrees has a normal in the
            // ratio 0.354 to 0.707. The half axes must therefore not be zero.
            const Point3 n = unit(ax) * (p.x / la) + unit(ay) * (p.y / lb) + unit(az) * (p.z / lc);
            vertex(c + ax * p.x + ay * p.y + az * p.z, n);
        }
    }
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const int a = first + i * (slices + 1) + j;
            const int b = a + slices + 1;
            triangle(a, b, b + 1);
            triangle(a, b + 1, a + 1);
        }
    }
}

// Each corner of lo must not exceed that of hi, or the fixed normals would point inwards.
void ModelPart::box(Point3 lo, Point3 hi) {
    const auto p = [&](int x, int y, int z) {
        return Point3 {x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z};
    };
    quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), {0, -1, 0});
    quad(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1), {0, 1, 0});
    quad(p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1), {-1, 0, 0});
    quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), {1, 0, 0});
    quad(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0), {0, 0, -1});
    quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), {0, 0, 1});
}

// Every profile segment gets two rings of its own, so a profile point can carry one normal for the
// segment above it and another for the one below.
void ModelPart::lathe(Point3 base, Point3 axis, const std::vector<ProfilePoint>& profile, int slices) {
    const Point3 a = unit(axis);
    Point3 u, v;
    basisAround(a, u, v);
    // Each segment's normal in the profile plane (r, h); none for a point repeated.
    struct SegmentNormal {
        bool valid {false};
        double r {0}, h {0};
    };
    std::vector<SegmentNormal> normals;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const double dr = profile[i + 1].r - profile[i].r;
        const double dh = profile[i + 1].h - profile[i].h;
        const double l = std::hypot(dr, dh);
        // Turning the direction (dr, dh) by 90 degrees gives (-dh, dr): a segment going outwards
        // at the top faces up, and one going straight down faces away from the axis.
        normals.push_back(l < 1e-9 ? SegmentNormal {} : SegmentNormal {true, -dh / l, dr / l});
    }
    const auto smoothed = [&normals](std::size_t segment, std::size_t neighbour) {
        const SegmentNormal own = normals[segment];
        // For the first segment i - 1 wraps round to a huge index, which this test also catches. A
        // point repeated in the profile has no normal, so it forces a sharp edge.
        if (neighbour >= normals.size() || !normals[neighbour].valid) {
            return own;
        }
        const SegmentNormal other = normals[neighbour];
        // The dot product is the cosine of the bend. A 30-degree bend gives 0.87 and is averaged;
        // a right angle gives 0 and keeps both normals.
        if (own.r * other.r + own.h * other.h < creaseCosine) {
            return own;
        }
        const double l = std::hypot(own.r + other.r, own.h + other.h);
        return SegmentNormal {true, (own.r + other.r) / l, (own.h + other.h) / l};
    };
    for (std::size_t i = 0; i < normals.size(); ++i) {
        if (!normals[i].valid) {
            continue;
        }
        const SegmentNormal ends[2] = {smoothed(i, i - 1), smoothed(i, i + 1)};
        const int first = static_cast<int>(m_pos.size());
        for (int e = 0; e < 2; ++e) {
            const ProfilePoint p = profile[i + e];
            for (int s = 0; s <= slices; ++s) {
                const double angle = 2 * pi * s / slices;
                const Point3 radial = u * std::cos(angle) + v * std::sin(angle);
                vertex(base + radial * p.r + a * p.h, radial * ends[e].r + a * ends[e].h);
            }
        }
        for (int s = 0; s < slices; ++s) {
            const int a0 = first + s, b0 = first + slices + 1 + s;
            triangle(a0, b0, b0 + 1);
            triangle(a0, b0 + 1, a0 + 1);
        }
    }
}

void ModelPart::tube(const std::vector<Point3>& points, double radius, int sides) {
    const int first = static_cast<int>(m_pos.size());
    // A frame carried along the path, so that the tube does not twist where the path turns.
    Point3 u, v;
    // at() throws std::out_of_range when the path has fewer than two points.
    basisAround(unit(points.at(1) - points.at(0)), u, v);
    for (std::size_t k = 0; k < points.size(); ++k) {
        // Inner points use the direction from the previous to the next point, so a ring halves the
        // bend; the end points have only one neighbour to look at.
        const Point3 tangent = unit(points[std::min(k + 1, points.size() - 1)] - points[k > 0 ? k - 1 : 0]);
        // Removing the part along the new tangent turns the previous u just enough to be
        // perpendicular again.
        u = unit(u - tangent * dot(u, tangent));
        v = cross(tangent, u);
        for (int s = 0; s <= sides; ++s) {
            const double angle = 2 * pi * s / sides;
            const Point3 n = u * std::cos(angle) + v * std::sin(angle);
            vertex(points[k] + n * radius, n);
        }
    }
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        for (int s = 0; s < sides; ++s) {
            const int a = first + static_cast<int>(k) * (sides + 1) + s;
            const int b = a + sides + 1;
            triangle(a, b, b + 1);
            triangle(a, b + 1, a + 1);
        }
    }
}

void ModelPart::cone(Point3 base, Point3 tip, double radius, int sides) {
    const Point3 axis = unit(tip - base);
    const double height = length(tip - base);
    Point3 u, v;
    basisAround(axis, u, v);
    const int first = static_cast<int>(m_pos.size());
    for (int s = 0; s <= sides; ++s) {
        const double angle = 2 * pi * s / sides;
        const Point3 radial = u * std::cos(angle) + v * std::sin(angle);
        // The normal leans towards the tip with the slope: radius 3 and height 4 give 4 parts
        // outwards and 3 along the axis, perpendicular to the side.
        const Point3 n = unit(radial * height + axis * radius);
        vertex(base + radial * radius, n);
        // The tip is repeated for every side because each copy needs the normal of its own side.
        // Base points thus have even offsets and tips odd ones, which the faces below rely on.
        vertex(tip, n);
    }
    for (int s = 0; s < sides; ++s) {
        const int a = first + 2 * s;
        triangle(a, a + 1, a + 2);
    }
    // The base disc has separate vertices facing away from the tip, so the rim stays sharp.
    const int centre = vertex(base, axis * -1);
    const int ring = static_cast<int>(m_pos.size());
    for (int s = 0; s <= sides; ++s) {
        const double angle = 2 * pi * s / sides;
        vertex(base + (u * std::cos(angle) + v * std::sin(angle)) * radius, axis * -1);
    }
    for (int s = 0; s < sides; ++s) {
        triangle(centre, ring + s, ring + s + 1);
    }
}

void ModelPart::roughen(std::size_t first, Point3 centre, const std::function<double(Point3)>& offset) {
    for (std::size_t i = first; i < m_pos.size(); ++i) {
        // Vertices at the same place with the same normal get the same offset, so the seam of a
        // round shape stays closed.
        m_pos[i] = m_pos[i] + m_nor[i] * offset(unit(m_pos[i] - centre));
    }
    // Normals from the faces, shared by every vertex at the same place so seams do not show.
    using Key = std::tuple<long, long, long>;
    const auto keyOf = [](Point3 p) {
        // Positions are rounded to steps of 0.0001, so copies that differ only by rounding errors
        // are normally counted as one place.
        return Key {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<Key, Point3> sums;
    for (const auto& t : m_tris) {
        if (static_cast<std::size_t>(std::min({t[0], t[1], t[2]})) < first) {
            continue;
        }
        // The cross product is left unscaled, so larger faces weigh more in the average.
        const Point3 n = cross(m_pos[t[1]] - m_pos[t[0]], m_pos[t[2]] - m_pos[t[1]]);
        for (const int i : t) {
            sums[keyOf(m_pos[i])] = sums[keyOf(m_pos[i])] + n;
        }
    }
    for (std::size_t i = first; i < m_pos.size(); ++i) {
        m_nor[i] = unit(sums[keyOf(m_pos[i])]);
    }
}
