/*
 * Keeps a picture in memory and uploads it to an OpenGL texture on demand. restore() can run again
 * at any time, because the image stays the source, and release() drops just the texture.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlFunctions.h"

#include <utility>
#include <vector>

namespace platform::gfx {

Surface::Surface(Image image) : m_image(std::move(image)) {}

Surface::~Surface() {
    release();
}

bool Surface::restore() {
    if (GlContext::shared() == nullptr || m_image.empty()) {
        return false;
    }
    // An existing texture name is reused, so a repeated restore() replaces its contents.
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
    }
    const std::uint8_t* pixels = m_image.data();
    std::vector<std::uint8_t> keyed;
    if (m_colorKey) {
        // The key is applied to a copy, leaving the image's own alpha untouched.
        keyed.assign(m_image.data(), m_image.data() + static_cast<std::size_t>(m_image.width()) *
                                                          static_cast<std::size_t>(m_image.height()) * 4);
        const std::uint8_t r = static_cast<std::uint8_t>(*m_colorKey >> 16);
        const std::uint8_t g = static_cast<std::uint8_t>(*m_colorKey >> 8);
        const std::uint8_t b = static_cast<std::uint8_t>(*m_colorKey);
        for (std::size_t i = 0; i < keyed.size(); i += 4) {
            // Only red, green and blue are compared: key 0x00FF00FF makes every pixel of 255, 0,
            // 255 transparent, whatever its alpha.
            if (keyed[i] == r && keyed[i + 1] == g && keyed[i + 2] == b) {
                keyed[i + 3] = 0;
            }
        }
        pixels = keyed.data();
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of the image is the top; texture coordinate v = 0 is the top as well, so the rows go
    // up unchanged and the shader samples at (u, v) directly.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_image.width(), m_image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    // Only level 0 exists; without this limit a mipmapping filter, GL's default for minification,
    // would find the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

void Surface::release() {
    if (m_texture != 0 && GlContext::available()) {
        glDeleteTextures(1, &m_texture);
    }
    // Cleared even when no delete was possible, so the next restore() generates a new name.
    m_texture = 0;
}

} // namespace platform::gfx
