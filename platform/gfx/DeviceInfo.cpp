#include "platform/gfx/DeviceInfo.h"

#include "platform/gfx/Device3D.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlFunctions.h"

#include <cstdio>
#include <cstring>

namespace platform::gfx {

namespace {

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext != nullptr && std::strcmp(ext, name) == 0) {
            return true;
        }
    }
    return false;
}

// A stable GUID for a device name: FNV-1a of the name spread over 128 bits.
std::string guidOf(const std::string& name) {
    std::uint64_t a = 1469598103934665603ull;
    std::uint64_t b = 1099511628211ull * 31;
    for (unsigned char c : name) {
        a = (a ^ c) * 1099511628211ull;
        b = (b ^ c) * 1469598103934665603ull + 7;
    }
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>(a >> 16 & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

bool isSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::vector<DeviceInfo>> enumerateGlDevices() {
    if (GlContext::shared() == nullptr) {
        return std::nullopt;
    }
    const std::string renderer = glText(GL_RENDERER);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    GLint viewport[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLint maxVertices = 0;
    glGetIntegerv(GL_MAX_ELEMENTS_VERTICES, &maxVertices);
    GLfloat anisotropy = 0;
    if (hasExtension("GL_EXT_texture_filter_anisotropic") ||
        hasExtension("GL_ARB_texture_filter_anisotropic")) {
        glGetFloatv(0x84FF, &anisotropy); // MAX_TEXTURE_MAX_ANISOTROPY
    }
    GLint memoryKb = 0;
    if (hasExtension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(0x9048, &memoryKb); // total available memory
    }
    glGetError();
    const auto tex = static_cast<std::uint32_t>(maxTexture);
    const std::uint32_t memory = static_cast<std::uint32_t>(memoryKb) * 1024u;
    // Bit depths as masks: 16 → 0x400, 24 → 0x200, 32 → 0x100; our target has 24-bit depth.
    const std::uint32_t renderDepths = 0x400 | 0x200 | 0x100;
    const std::uint32_t zDepths = 0x400 | 0x200;

    auto describe = [&](const std::string& name, const std::string& guid, bool hardware) {
        DeviceInfo info;
        info.guid = guid;
        info.name = name;
        info.hardware = hardware;
        // Only what GL has an answer for is filled; overlays, video ports and blits have no
        // counterpart and stay 0.
        info.driverCaps.assign(49, 0);
        info.driverCaps[0] = 380;      // dwSize
        info.driverCaps[1] = 0x1;      // dwCaps: 3D
        info.driverCaps[3] = 0x200;    // dwCKeyCaps: source colour key
        info.driverCaps[14] = zDepths; // dwZBufferBitDepths
        info.driverCaps[15] = memory;  // dwVidMemTotal
        info.driverCaps[16] = memory;  // dwVidMemFree
        info.deviceCaps.assign(18, 0);
        info.deviceCaps[0] = 0xFFF;        // dwFlags: every description field valid
        info.deviceCaps[1] = 2;            // dcmColorModel: RGB
        info.deviceCaps[2] = 1;            // bClipping
        info.deviceCaps[3] = renderDepths; // dwDeviceRenderBitDepth
        info.deviceCaps[4] = zDepths;      // dwDeviceZBufferBitDepth
        info.deviceCaps[6] = static_cast<std::uint32_t>(maxVertices);
        info.deviceCaps[7] = 1; // min texture width
        info.deviceCaps[8] = 1; // min texture height
        info.deviceCaps[9] = tex;
        info.deviceCaps[10] = tex;
        info.deviceCaps[15] = tex; // dwMaxTextureRepeat
        info.deviceCaps[16] = tex; // dwMaxTextureAspectRatio
        info.deviceCaps[17] = static_cast<std::uint32_t>(anisotropy);
        const float halfX = static_cast<float>(viewport[0]) / 2;
        const float halfY = static_cast<float>(viewport[1]) / 2;
        info.guardBand = {-halfX, -halfY, halfX, halfY, 0.0f};
        info.deviceCaps2 = {0, 1, 0}; // no stencil caps used; one texture coordinate set; ops below
        // Texture operations the shader reproduces, as the bit of each operation number.
        std::uint32_t ops = 0;
        for (int op : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}) {
            ops |= 1u << (op - 1);
        }
        info.deviceCaps2[2] = ops;
        info.maxTextureBlendStages = Device3D::maxTextureStages;
        info.maxSimultaneousTextures = Device3D::maxTextureStages;
        return info;
    };

    std::vector<DeviceInfo> devices;
    if (!isSoftwareRenderer(renderer)) {
        devices.push_back(describe(renderer, guidOf(glText(GL_VENDOR) + "|" + renderer), true));
    }
    devices.push_back(describe(isSoftwareRenderer(renderer) ? renderer : "Mesa software device",
                               softwareDeviceGuid, false));
    return devices;
}

} // namespace platform::gfx
