#pragma once
// The value types and state names of the 3D device: row-vector matrices, colours, materials,
// lights, the three vertex layouts and the render and texture-stage states with their values.
// The numbers of the states and their values are those the 3D code of the system stores and
// compares, so they are kept as they were.

#include <cstdint>

namespace platform::gfx {

// A 4×4 matrix applied to row vectors: v' = v · M. m[row][column]; the translation is row 3.
struct Matrix {
    float m[4][4] {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix identity() { return {}; }
    // Moves row vectors by (x, y, z).
    static Matrix translation(float x, float y, float z);
    // Left-handed perspective for row vectors: field of view fov (radians) vertically, the
    // horizontal scale multiplied by aspect, depth 0 at nearZ and 1 at farZ.
    static Matrix perspective(float fov, float aspect, float nearZ, float farZ);
    Matrix operator*(const Matrix& other) const;
    // The inverse; the identity when the matrix is singular.
    Matrix inverse() const;
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

struct Vec3f {
    float x {0};
    float y {0};
    float z {0};
};

struct ColorValue {
    float r {0};
    float g {0};
    float b {0};
    float a {0};
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power {0};
};

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct Light {
    LightType type {LightType::Directional};
    ColorValue color {1, 1, 1, 0};
    Vec3f position;
    Vec3f direction {0, 0, 1};
    float range {0};
    float falloff {0};
    float attenuation0 {0};
    float attenuation1 {0};
    float attenuation2 {0};
    float theta {0};
    float phi {0};
};

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

// Untransformed, unlit: the device transforms and lights it (position, normal, one texture pair).
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float tu, tv;
};
static_assert(sizeof(Vertex) == 32);

// Untransformed, lit by its own colours (position, a reserved word, colour, specular, one pair).
struct LVertex {
    float x, y, z;
    std::uint32_t reserved;
    Argb color;
    Argb specular;
    float tu, tv;
};
static_assert(sizeof(LVertex) == 32);

// Transformed and lit: screen pixels (y down), depth 0..1, reciprocal w, colours, one pair.
struct TLVertex {
    float sx, sy, sz, rhw;
    Argb color;
    Argb specular;
    float tu, tv;
};
static_assert(sizeof(TLVertex) == 32);

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6
};

enum class TransformState : std::uint32_t { World = 1, View = 2, Projection = 3 };

enum class RenderState : std::uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    SpecularEnable = 29,
    ZBias = 47,
};

namespace Blend {
inline constexpr std::uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5,
                               InvSrcAlpha = 6, DestAlpha = 7, InvDestAlpha = 8, DestColor = 9,
                               InvDestColor = 10;
}
namespace Cmp {
inline constexpr std::uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                               GreaterEqual = 7, Always = 8;
}
namespace Fill {
inline constexpr std::uint32_t Point = 1, Wireframe = 2, Solid = 3;
}
namespace Shade {
inline constexpr std::uint32_t Flat = 1, Gouraud = 2;
}
namespace Cull {
// Which screen winding is dropped: none, clockwise or counter-clockwise (the default).
inline constexpr std::uint32_t None = 1, Clockwise = 2, CounterClockwise = 3;
} // namespace Cull

enum class TextureStageState : std::uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    MagFilter = 16,
    MinFilter = 17,
};

namespace TextureOp {
inline constexpr std::uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2X = 5,
                               Modulate4X = 6, Add = 7, AddSigned = 8, AddSigned2X = 9, Subtract = 10,
                               AddSmooth = 11, BlendDiffuseAlpha = 12, BlendTextureAlpha = 13,
                               BlendCurrentAlpha = 16;
}
namespace TextureArg {
inline constexpr std::uint32_t Diffuse = 0, Current = 1, Texture = 2, Specular = 4;
inline constexpr std::uint32_t Complement = 0x10, AlphaReplicate = 0x20;
} // namespace TextureArg
namespace TextureFilter {
inline constexpr std::uint32_t Point = 1, Linear = 2;
}

// Clear flags.
inline constexpr std::uint32_t clearTarget = 1;
inline constexpr std::uint32_t clearZBuffer = 2;

} // namespace platform::gfx
