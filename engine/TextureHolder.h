#pragma once
// One texture: the picture loaded once from its file, and the surface made from it on a device at
// every restore, with its alpha taken from a colour key or from a second picture.

#include "engine/Picture.h"

#include "platform/gfx/Image.h"
#include "platform/gfx/Surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::gfx {
class Device3D;
}

class TextureHolder {
public:
    // Alpha modes (flags of setHasAlpha).
    static constexpr std::uint32_t alphaWhiteKey = 0x1;
    static constexpr std::uint32_t alphaBlackKey = 0x2;
    static constexpr std::uint32_t alphaTopLeftKey = 0x8;
    static constexpr std::uint32_t ALPHA_FROM_BITMAP = 0x10;
    static constexpr std::uint32_t alphaModes =
        alphaWhiteKey | alphaBlackKey | alphaTopLeftKey | ALPHA_FROM_BITMAP;

    explicit TextureHolder(std::string name) : m_name(std::move(name)) {}
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;

    // Loads the picture (BMP, GIF or JPEG); logs and answers false when there is none.
    [[nodiscard]] bool LoadTextureImage(const std::string& path);
    // A new picture; its surface is made at the next restore.
    void changeTextureImage(const std::string& path);
    // With on set and any alpha mode in flags, the flags (and for ALPHA_FROM_BITMAP the alpha
    // picture's path) replace the old ones; otherwise the flags stay.
    void setHasAlpha(bool on, std::uint32_t flags, const std::string& alphaFile);
    // Drops the surface and makes a new one; without a device only logs.
    void restoreTexture(platform::gfx::Device3D* device);
    // Whether the last restore on this device failed. Drawing restores a lost surface only when
    // not, so a texture that cannot be made is logged and tried once per device (and again after
    // a new picture), not at every frame.
    bool restoreFailedOn(const platform::gfx::Device3D& device) const;
    void restoreFromBitmap(platform::gfx::Device3D& device);
    void releaseSurface() { m_surface.reset(); }
    // A holder whose surface could not be made counts as lost.
    bool IsLost() const { return !m_surface || m_surface->isLost(); }

    const std::string& name() const { return m_name; }
    bool hasImage() const { return m_image.has_value(); }
    int width() const { return m_image ? m_image->width() : 0; }
    int height() const { return m_image ? m_image->height() : 0; }
    bool alphaOn() const { return m_alphaOn; }
    std::uint32_t alphaFlags() const { return m_alphaFlags; }
    // The surface handed to the device for drawing; none until restored.
    platform::gfx::Surface* surface() const { return m_surface.get(); }

private:
    [[nodiscard]] bool loadImage(const std::string& path);
    // The picture with the alpha of the holder's mode.
    platform::gfx::Image alphaImage() const;

    std::string m_name;
    std::optional<platform::gfx::Image> m_image;
    std::string m_alphaFile;
    std::unique_ptr<platform::gfx::Surface> m_surface;
    // The serial of the device the last restore failed on; none after a success or a new picture.
    std::optional<std::uint64_t> m_failedOnDevice;
    bool m_alphaOn {false};
    std::uint32_t m_alphaFlags {0};
};
