#pragma once
// The current style of the text displayer: font, effect, alignment, animation flags, colour and
// geometry. Callers set its fields before they draw; a timed message keeps a copy.

class TextureHolder;

struct TextStyle {
    static constexpr int defaultCellSize = 32;
    static constexpr float defaultSize = 32.0f;
    static constexpr float defaultLineSpacing = 1.125f;
    // Bits 1 (fade the alpha) and 64 (grow from the middle line).
    static constexpr int defaultFlags = 65;
    static constexpr int opaque = 255;

    // Texture of the current font image; not owned (the displayer's texture manager owns it).
    TextureHolder* fontTexture {nullptr};
    // 0 to 15; any other number draws nothing.
    int effect {0};
    // 0 left, 1 centred, 2 right.
    int align {0};
    int flags {defaultFlags};
    int fontNumber {1};
    int red {opaque};
    int green {opaque};
    int blue {opaque};
    int alpha {opaque};
    bool rotateAboutStart {true};
    bool fixedWidth {false};
    int cellSize {defaultCellSize};
    float cellSizeFloat {static_cast<float>(defaultCellSize)};
    // Width of a glyph quad in pixels; its height is scale × size.
    float size {defaultSize};
    float scale {1.0f};
    float lineSpacing {defaultLineSpacing};
    // Degrees.
    float angle {0.0f};
};
