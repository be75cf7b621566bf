#pragma once
// The application's display state: the choice of the hardware and software 3D devices, kept in
// "DeviceDriver.txt" of the installation folder with a capability dump of every device, and the
// shared GL context that takes the place of the DirectDraw object and its primary surface.

#include "core/settings/DxErrorText.h"
#include "platform/gfx/DeviceInfo.h"
#include "platform/gfx/GlContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DisplaySetup {
public:
    using Enumerator = std::function<std::optional<std::vector<platform::gfx::DeviceInfo>>()>;
    using ContextSource = std::function<platform::gfx::GlContext*()>;
    using ErrorText = std::function<std::string(std::int32_t)>;

    // Cooperative-level flags as createDirectDraw records them.
    static constexpr std::uint32_t levelFullScreen = 0x1;
    static constexpr std::uint32_t levelAllowReboot = 0x2;
    static constexpr std::uint32_t levelNormal = 0x8;
    static constexpr std::uint32_t levelExclusive = 0x10;
    static constexpr std::uint32_t levelFpuSetup = 0x200;
    // The result carried by the errors: a generic failure.
    static constexpr std::int32_t genericFailure = static_cast<std::int32_t>(0x80004005u);

    // The folder is the profile's installation folder; errorText names a result code for the
    // located messages (the DirectX error texts).
    explicit DisplaySetup(std::string installFolder, ErrorText errorText = dxErrorText,
                          Enumerator enumerator = platform::gfx::enumerateGlDevices,
                          ContextSource contextSource = platform::gfx::GlContext::shared);

    std::string deviceDriverPath() const;

    // Reads the two device GUIDs from "DeviceDriver.txt", or on the first run enumerates the
    // devices, dumps them into it and writes the choice. Throws Exception when enumeration fails.
    void enumerateDevices();
    // Takes the shared GL context; throws the located "Could not create DirectDraw" without one.
    void createDirectDraw(std::uint32_t flags);
    void createPrimarySurface();
    void reinitDirectDraw();
    void releaseDirectDraw();

    // Empty when no valid GUID was read.
    const std::string& hardwareDevice() const { return m_hardwareDevice; }
    const std::string& softwareDevice() const { return m_softwareDevice; }
    platform::gfx::GlContext* context() const { return m_context; }
    bool hasPrimarySurface() const { return m_primarySurface; }
    std::uint32_t cooperativeLevel() const { return m_cooperativeLevel; }
    std::int32_t lastResult() const { return m_lastResult; }

    // A GUID in registry form ("{8-4-4-4-12}" hexadecimal digits); anything else is no GUID.
    static bool isValidGuid(const std::string& text);

private:
    void appendDump(const platform::gfx::DeviceInfo& device);
    [[noreturn]] void throwLocated(int line, const std::string& message);

    std::string m_installFolder;
    ErrorText m_errorText;
    Enumerator m_enumerator;
    ContextSource m_contextSource;
    std::string m_hardwareDevice;
    std::string m_softwareDevice;
    platform::gfx::GlContext* m_context {nullptr};
    bool m_primarySurface {false};
    std::uint32_t m_cooperativeLevel {0};
    std::int32_t m_lastResult {0};
};
