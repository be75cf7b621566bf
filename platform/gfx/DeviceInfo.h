#pragma once
// The 3D devices the process can render with, described from what OpenGL reports: the GL device
// of the shared context when it is a hardware one, and Mesa's software device. The capability
// values follow the order of the device-choice dump.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {

struct DeviceInfo {
    std::string guid; // registry form, with braces
    std::string name;
    bool hardware {false};
    // The 49 driver capability values, in the dump's order.
    std::vector<std::uint32_t> driverCaps;
    // The device description: 18 whole numbers, 5 guard-band numbers, 3 whole numbers, 2 stage counts.
    std::vector<std::uint32_t> deviceCaps;
    std::vector<float> guardBand;
    std::vector<std::uint32_t> deviceCaps2;
    std::uint16_t maxTextureBlendStages {0};
    std::uint16_t maxSimultaneousTextures {0};
};

// The GUID under which Mesa's software device is known.
inline constexpr const char* softwareDeviceGuid = "{6D3A4F1E-2C5B-4E7A-9F0D-1B8C3E5A7D20}";

// The devices of the shared GL context; none when no context can be made.
std::optional<std::vector<DeviceInfo>> enumerateGlDevices();

} // namespace platform::gfx
