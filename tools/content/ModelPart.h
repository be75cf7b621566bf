#pragma once
// One single-coloured mesh of a generated arena model, built from a few solid shapes (ellipsoids,
// boxes, surfaces of revolution, tubes, cones) with outward normals and consistently wound faces.

#include "tools/content/Canvas.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct Point3 {
    double x {0}, y {0}, z {0};
};
Point3 operator+(Point3 a, Point3 b);
Point3 operator-(Point3 a, Point3 b);
Point3 operator*(Point3 a, double s);
double dot(Point3 a, Point3 b);
Point3 cross(Point3 a, Point3 b);
double length(Point3 a);
Point3 unit(Point3 a);

class ModelPart {
public:
    // A point of a lathe profile: distance from the axis and height along it.
    struct ProfilePoint {
        double r {0};
        double h {0};
    };

    ModelPart(std::string name, Rgb colour, double glow = 0.35, double shine = 0.0);

    // An ellipsoid with the perpendicular half axes ax, ay, az about c.
    void ellipsoid(Point3 c, Point3 ax, Point3 ay, Point3 az, int slices = 24, int stacks = 16);
    void sphere(Point3 c, double r) { ellipsoid(c, {r, 0, 0}, {0, r, 0}, {0, 0, r}); }
    // An axis-aligned box with flat faces.
    void box(Point3 min, Point3 max);
    // The profile turned about the axis through base. It runs like a globe's meridian from the
    // north pole: from the axis at the top outwards and down over the outside, so the outside
    // lies on the side of (-dh, dr). Edges sharper than about 50 degrees stay sharp.
    void lathe(Point3 base, Point3 axis, const std::vector<ProfilePoint>& profile, int slices = 32);
    // A round tube along the points (open ends).
    void tube(const std::vector<Point3>& points, double radius, int sides = 12);
    // A cone with a closed base.
    void cone(Point3 base, Point3 tip, double radius, int sides = 16);
    // Moves every vertex added since first by offset(vertex direction from centre) along its
    // normal, then smooths the normals from the faces: a lumpy version of a round shape.
    void roughen(std::size_t first, Point3 centre, const std::function<double(Point3)>& offset);

    std::size_t vertexCount() const { return m_pos.size(); }
    const std::string& name() const { return m_name; }
    Rgb colour() const { return m_colour; }
    double glow() const { return m_glow; }
    double shine() const { return m_shine; }
    const std::vector<Point3>& positions() const { return m_pos; }
    const std::vector<Point3>& normals() const { return m_nor; }
    const std::vector<std::array<int, 3>>& triangles() const { return m_tris; }

private:
    int vertex(Point3 p, Point3 n);
    void triangle(int a, int b, int c);
    void quad(Point3 a, Point3 b, Point3 c, Point3 d, Point3 n);

    std::string m_name;
    Rgb m_colour;
    double m_glow;  // emissive share of the colour: keeps the unlit side friendly
    double m_shine; // specular strength
    std::vector<Point3> m_pos;
    std::vector<Point3> m_nor;
    std::vector<std::array<int, 3>> m_tris;
};
