#pragma once
// A 4x4 double matrix stored row by row. Points are row vectors (p' = p * M); rows 0, 1, 2 are
// the right, up and forward axes, row 3 the translation.

#include "core/math/Vec3d.h"

#include <array>

class Angle;
class AngularVec;
class Placement;

class Matrix4d {
public:
    std::array<double, 16> m {};

    Matrix4d() { setIdentity(); }

    double& operator[](int i) { return m[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return m[static_cast<std::size_t>(i)]; }
    double at(int row, int column) const { return m[static_cast<std::size_t>(row * 4 + column)]; }

    Matrix4d& setIdentity();
    static Matrix4d fromTranslation(const Vec3d& v);
    static Matrix4d fromTwoAxes(const Vec3d& forward, const Vec3d& up);
    static Matrix4d fromAxes(const Vec3d& a, const Vec3d& b, const Vec3d& c);
    static Matrix4d fromAngularVec(const AngularVec& av);
    // The position of the placement does not enter the matrix; callers add it themselves.
    static Matrix4d fromPlacement(const Placement& p);

    // Each operation below multiplies on the left: M := T * M, so moves and turns follow the
    // matrix's own axes.
    Matrix4d& translate(double x, double y, double z);
    Matrix4d& rotateX(const Angle& a);
    Matrix4d& rotateY(const Angle& a);
    Matrix4d& rotateZ(const Angle& a);
    Matrix4d& scale(double x, double y, double z);
    Matrix4d& scaleUniform(double f) { return scale(f, f, f); }
    // M := Rz(av[1]) * Rx(av[0]) * Ry(av[2]) * M
    Matrix4d& rotate(const AngularVec& av);
    Matrix4d& transpose();

    Vec3d forward() const { return {m[8], m[9], m[10]}; }
    // Ignores column 3: no division by w.
    Vec3d transformPoint(const Vec3d& p) const;

private:
    void setRow(int row, const Vec3d& v, double w);
};
