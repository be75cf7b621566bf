#pragma once
// A texture surface: the image kept in memory plus its OpenGL texture. Surfaces are never lost
// here, but the restore path stays: restore() rebuilds the texture from the image at any time.

#include "platform/gfx/Image.h"

#include <cstdint>
#include <optional>

namespace platform::gfx {

class Surface {
public:
    explicit Surface(Image image);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const Image& image() const { return m_image; }
    // The image for writing; restore() carries changes to the texture.
    Image& image() { return m_image; }

    // Source colour key as 0x00RRGGBB: texels of that colour get alpha 0 in the texture.
    void setColorKey(std::optional<std::uint32_t> rgb) { m_colorKey = rgb; }
    std::optional<std::uint32_t> colorKey() const { return m_colorKey; }

    bool isLost() const { return false; }
    // (Re)makes the texture from the image; false without a GL context.
    [[nodiscard]] bool restore();
    // Drops the texture (before the context goes); the image stays.
    void release();
    bool hasTexture() const { return m_texture != 0; }
    unsigned textureId() const { return m_texture; }

private:
    Image m_image;
    std::optional<std::uint32_t> m_colorKey;
    unsigned m_texture {0};
};

} // namespace platform::gfx
