/*
 * Keeps the loaded picture in memory and builds the surface from it at each restore, so a lost
 * surface returns without reading that file again. The alpha is worked out during the restore,
 * which means a change by setHasAlpha or changeTextureImage shows only after the next
 * restoreTexture. The outcome is remembered by device serial, for restoreFailedOn to answer.
 */
#include "engine/TextureHolder.h"

#include "core/settings/Log.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/GlContext.h"

namespace {

constexpr std::uint8_t opaque = 255;
constexpr std::uint8_t transparent = 0;
constexpr std::uint32_t rgbMask = 0x00FFFFFF;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr std::uint32_t black = 0x00000000;

} // namespace

bool TextureHolder::loadImage(const std::string& path) {
    Picture picture;
    if (!picture.load(path)) {
        return false;
    }
    // Reached only after a successful load; a failed one leaves m_image as it was.
    m_image = *picture.bitmap();
    return true;
}

bool TextureHolder::LoadTextureImage(const std::string& path) {
    if (!loadImage(path)) {
        logError("in LoadTextureImage after and failed " + path);
        return false;
    }
    return true;
}

void TextureHolder::changeTextureImage(const std::string& path) {
    // Everything tied to the old picture goes before the load, so if that fails the holder has no
    // picture, its width and height are 0 and the next restore fails too.
    releaseSurface();
    m_image.reset();
    m_failedOnDevice.reset();
    if (!loadImage(path)) {
        logError("in changeTextureImage after and failed " + path);
    }
}

void TextureHolder::setHasAlpha(bool on, std::uint32_t flags, const std::string& alphaFile) {
    m_alphaOn = on;
    // Switching off keeps the stored mode, and switching on with no mode bit in flags takes it up
    // again.
    if (on && (flags & alphaModes) != 0) {
        m_alphaFlags = flags;
        if ((flags & ALPHA_FROM_BITMAP) != 0) {
            m_alphaFile = alphaFile;
        }
    }
}

void TextureHolder::restoreTexture(platform::gfx::Device3D* device) {
    if (device == nullptr) {
        logError("in restoreTexture and   NULL == pd3dDevice " + m_name);
        return;
    }
    // The old surface goes first, so that m_surface afterwards tells whether this restore
    // succeeded.
    releaseSurface();
    restoreFromBitmap(*device);
    if (m_surface) {
        m_failedOnDevice.reset();
    } else {
        m_failedOnDevice = device->serial();
    }
}

bool TextureHolder::restoreFailedOn(const platform::gfx::Device3D& device) const {
    // An empty optional equals no serial, so the answer is false until a restore has failed.
    return m_failedOnDevice == device.serial();
}

void TextureHolder::restoreFromBitmap(platform::gfx::Device3D& /*device*/) {
    if (!platform::gfx::GlContext::available()) {
        logError("in restoreFromBitmap and D3DUtil_GetDirectDrawFromDevice failed " + m_name);
        return;
    }
    if (!m_image || m_image->empty()) {
        logError("DX  in RestoreFromBitmap. failed in pDD->CreateSurface  in texture:  " + m_name +
                 " no image");
        return;
    }
    auto surface = std::make_unique<platform::gfx::Surface>(alphaImage());
    // The new surface stays local until it is restored; a failure leaves m_surface empty.
    if (!surface->restore()) {
        logError("DX  in RestoreFromBitmap. failed in pDD->CreateSurface  in texture:  " + m_name +
                 " the texture could not be made");
        return;
    }
    m_surface = std::move(surface);
}

platform::gfx::Image TextureHolder::alphaImage() const {
    // Works on a copy: m_image keeps its stored colours for the key comparison and for later
    // restores.
    platform::gfx::Image image = *m_image;
    const int w = image.width();
    const int h = image.height();
    const auto setAll = [&](auto alphaOf) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image.pixel(x, y)[3] = alphaOf(x, y);
            }
        }
    };
    // Opaque is set first so that each early return below, including a missing or wrongly sized
    // alpha picture, yields a fully opaque image.
    setAll([](int, int) { return opaque; });
    if (!m_alphaOn || (m_alphaFlags & alphaModes) == 0) {
        return image;
    }
    if ((m_alphaFlags & ALPHA_FROM_BITMAP) != 0) {
        // Loaded afresh at every restore and dropped after use, like the texture's own copy.
        Picture alpha;
        if (!alpha.load(m_alphaFile)) {
            logError("TextureHolder::setHasAlpha failed to load the alpha texture: " + m_alphaFile);
            return image;
        }
        const platform::gfx::Image& mask = *alpha.bitmap();
        // The mask is read at the texture's own coordinates, so both sizes must agree.
        if (mask.width() != w || mask.height() != h) {
            logError("in ALPHA_FROM_BITMAP the alpha bitmap and the texture are not the same size " + m_name);
            return image;
        }
        // Blue channel index 2 of the RGBA pixel; both are 8 bits, so the scale factor is 1.
        setAll([&](int x, int y) { return mask.pixel(x, y)[2]; });
        return image;
    }
    // The key is compared with the colour exactly as the picture stores it.
    std::uint32_t key = black;
    // With several key bits set, black wins over white and white over the top left pixel: flags
    // 0x3 select black.
    if ((m_alphaFlags & alphaBlackKey) != 0) {
        key = black;
    } else if ((m_alphaFlags & alphaWhiteKey) != 0) {
        key = white;
    } else if ((m_alphaFlags & alphaTopLeftKey) != 0 && w > 0 && h > 0) {
        key = m_image->argb(0, 0) & rgbMask;
    }
    // The match has no tolerance: with key 0x00FF00FF, a pixel 0xFFFF00FF becomes transparent and
    // 0xFFFE00FF stays opaque.
    setAll([&](int x, int y) { return (m_image->argb(x, y) & rgbMask) == key ? transparent : opaque; });
    return image;
}
