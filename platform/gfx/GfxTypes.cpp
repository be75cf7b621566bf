/*
 * Builds, multiplies and inverts 4×4 matrices for row vectors. Each function starts from a default
 * Matrix, which is the identity, so the builders write only the elements that differ from it.
 */
#include "platform/gfx/GfxTypes.h"

#include <cmath>

namespace platform::gfx {

Matrix Matrix::translation(float x, float y, float z) {
    Matrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// w is the cotangent of half the angle, and m[2][3] copies z into the output w for the later
// divide. With nearZ 1 and farZ 5, q is 1.25: z = 1 gives (1.25 - 1.25) / 1 = 0 and z = 5 gives
// (6.25 - 1.25) / 5 = 1. fov must not be 0, nor nearZ equal farZ.
Matrix Matrix::perspective(float fov, float aspect, float nearZ, float farZ) {
    const float w = std::cos(fov / 2) / std::sin(fov / 2);
    const float q = farZ / (farZ - nearZ);
    Matrix m;
    m.m[0][0] = aspect * w;
    m.m[1][1] = w;
    m.m[2][2] = q;
    m.m[2][3] = 1;
    m.m[3][2] = -q * nearZ;
    m.m[3][3] = 0;
    return m;
}

// With row vectors the left matrix acts first: v · (A · B) = (v · A) · B.
Matrix Matrix::operator*(const Matrix& other) const {
    Matrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[r][k] * other.m[k][c];
            }
            result.m[r][c] = sum;
        }
    }
    return result;
}

Matrix Matrix::inverse() const {
    // Gauss-Jordan with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // The largest remaining entry of the column is practically 0, so no row can be scaled to a
        // leading 1.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return identity();
        }
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) {
                std::swap(a[pivot][c], a[col][c]);
            }
        }
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) {
            a[col][c] *= scale;
        }
        // Clears the column above and below the pivot, so the left half ends as the identity and
        // the right half as the inverse.
        for (int r = 0; r < 4; ++r) {
            if (r != col && a[r][col] != 0.0) {
                const double f = a[r][col];
                for (int c = 0; c < 8; ++c) {
                    a[r][c] -= f * a[col][c];
                }
            }
        }
    }
    Matrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.m[r][c] = static_cast<float>(a[r][c + 4]);
        }
    }
    return result;
}

} // namespace platform::gfx
