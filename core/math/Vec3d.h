#pragma once
// Double-precision point or direction of the 3D code (a row vector: p' = p * M).

class Angle;

class Vec3d {
public:
    double x {0};
    double y {0};
    double z {0};

    constexpr Vec3d() = default;
    constexpr Vec3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    static const Vec3d yAxis;
    static const Vec3d upAxis;
    static const Vec3d zAxis;
    static const Vec3d zero;

    void set(double ax, double ay, double az) {
        x = ax;
        y = ay;
        z = az;
    }

    Vec3d add(const Vec3d& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec3d subtract(const Vec3d& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec3d scale(double f) const { return {x * f, y * f, z * f}; }
    Vec3d scaledBy(double f) const { return scale(f); }
    // No guard against 0: callers divide by lengths they know are not zero.
    Vec3d divideBy(double d) const { return {x / d, y / d, z / d}; }
    double dot(const Vec3d& b) const { return x * b.x + y * b.y + z * b.z; }
    Vec3d cross(const Vec3d& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    double lengthSquared() const { return x * x + y * y + z * z; }
    double length() const;
    // The zero vector has no direction; it normalises to itself rather than to NaNs.
    Vec3d normalized() const;
    double distance(const Vec3d& b) const { return subtract(b).length(); }

    Vec3d& operator+=(const Vec3d& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vec3d& subtractInPlace(const Vec3d& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }

    bool operator==(const Vec3d& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const Vec3d& b) const { return !(*this == b); }
};

// v's direction, or fallback when v has no length (a collision that stops an entity dead).
Vec3d normalizedOr(const Vec3d& v, const Vec3d& fallback);

// v turned about the unit vector axis by angle (Rodrigues' formula; axis is not normalised here).
Vec3d rotateAboutAxis(const Vec3d& v, const Vec3d& axis, const Angle& angle);
