/*
 * Settles which hardware and software 3D devices are used and takes hold of the shared GL context.
 * enumerateDevices reads the pair of GUIDs from a text file if there is one; otherwise it asks the
 * enumerator, appends a dump of each device to that file and stores its choice there.
 * createDirectDraw then fetches the context and createPrimarySurface makes it current, in the
 * order reinitDirectDraw shows. releaseDirectDraw drops the context but keeps the GUIDs readable.
 * Failures are thrown as Exception.
 */
#include "hub/app/DisplaySetup.h"

#include "core/settings/IniFile.h"

#include "core/settings/Exception.h"
#include "core/settings/Log.h"

#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

constexpr const char* sourceName = "Quorvana";
// Both branches of enumerateDevices use this section, so under another name an existing file would
// read as having no devices.
constexpr const char* deviceSection = "SystemDeviceGUIDs";

// The labels are paired by index with DeviceInfo::driverCaps, so an entry inserted or moved here
// puts the later values under the wrong names.
const char* const driverCapNames[] = {"dwSize = ",
                                      "dwCaps = ",
                                      "dwCaps2 = ",
                                      "dwCKeyCaps = ",
                                      "dwFXCaps = ",
                                      "dwFXAlphaCaps = ",
                                      "dwPalCaps = ",
                                      "dwSVCaps = ",
                                      "dwAlphaBltConstBitDepths = ",
                                      "dwAlphaBltPixelBitDepths = ",
                                      "dwAlphaBltSurfaceBitDepths = ",
                                      "dwAlphaOverlayConstBitDepths = ",
                                      "dwAlphaOverlayPixelBitDepths = ",
                                      "dwAlphaOverlaySurfaceBitDepths = ",
                                      "dwZBufferBitDepths = ",
                                      "dwVidMemTotal = ",
                                      "dwVidMemFree = ",
                                      "dwMaxVisibleOverlays = ",
                                      "dwCurrVisibleOverlays = ",
                                      "dwNumFourCCCodes = ",
                                      "dwAlignBoundarySrc = ",
                                      "dwAlignSizeSrc = ",
                                      "dwAlignBoundaryDest = ",
                                      "dwAlignSizeDest = ",
                                      "dwAlignStrideAlign = ",
                                      "dwMinOverlayStretch = ",
                                      "dwMaxOverlayStretch = ",
                                      "dwMinLiveVideoStretch = ",
                                      "dwMaxLiveVideoStretch = ",
                                      "dwMinHwCodecStretch = ",
                                      "dwMaxHwCodecStretch = ",
                                      "dwReserved1 = ",
                                      "dwReserved2 = ",
                                      "dwReserved3 = ",
                                      "dwSVBCaps = ",
                                      "dwSVBCKeyCaps = ",
                                      "dwSVBFXCaps = ",
                                      "dwVSBCaps = ",
                                      "dwVSBCKeyCaps = ",
                                      "dwVSBFXCaps = ",
                                      "dwSSBCaps = ",
                                      "dwSSBCKeyCaps = ",
                                      "dwMaxVideoPorts = ",
                                      "dwCurrVideoPorts = ",
                                      "dwSVBCaps2 = ",
                                      "dwNLVBCaps = ",
                                      "dwNLVBCaps2 = ",
                                      "dwNLVBCKeyCaps = ",
                                      "dwNLVBFXCaps = "};
// Paired by index with DeviceInfo::deviceCaps in the same way.
const char* const deviceCapNames[] = {"dwFlags = ",
                                      "dcmColorModel = ",
                                      "bClipping = ",
                                      "dwDeviceRenderBitDepth = ",
                                      "dwDeviceZBufferBitDepth = ",
                                      "dwMaxBufferSize = ",
                                      "dwMaxVertexCount = ",
                                      "dwMinTextureWidth = ",
                                      "dwMinTextureHeight = ",
                                      "dwMaxTextureWidth = ",
                                      "dwMaxTextureHeight = ",
                                      "dwMinStippleWidth = ",
                                      "dwMaxStippleWidth = ",
                                      "dwMinStippleHeight = ",
                                      "dwMaxStippleHeight = ",
                                      "dwMaxTextureRepeat = ",
                                      "dwMaxTextureAspectRatio = ",
                                      "dwMaxAnisotropy = "};
// These go with DeviceInfo::guardBand, whose missing values are written as 0.0f rather than as an
// unsigned zero.
const char* const guardBandNames[] = {"dvGuardBandLeft = ", "dvGuardBandTop = ", "dvGuardBandRight = ",
                                      "dvGuardBandBottom = ", "dvExtentsAdjust = "};
const char* const deviceCap2Names[] = {"dwStencilCaps = ", "dwFVFCaps = ", "dwTextureOpCaps = "};

// The running number of the dumps written by this process.
int& dumpCounter() {
    // The count carries on across DisplaySetup objects and starts again at 0 in the next process,
    // while the file may still hold earlier dumps.
    static int counter = 0;
    return counter;
}

} // namespace

// Only stores its arguments: no file is read and no device or context is asked for until the other
// methods are called.
DisplaySetup::DisplaySetup(std::string installFolder, ErrorText errorText, Enumerator enumerator,
                           ContextSource contextSource)
    : m_installFolder(std::move(installFolder)), m_errorText(std::move(errorText)),
      m_enumerator(std::move(enumerator)), m_contextSource(std::move(contextSource)) {}

// Reading, dumping, storing the choice and deleting go through this path, so they meet in the same
// file.
std::string DisplaySetup::deviceDriverPath() const {
    return platform::fs::resolvePath(platform::fs::joinPath(m_installFolder, "DeviceDriver.txt"));
}

bool DisplaySetup::isValidGuid(const std::string& text) {
    static const char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    // sizeof counts the terminating null, so the text must have 38 characters.
    if (text.size() != sizeof pattern - 1) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An x stands for one hexadecimal digit of either case; braces and dashes must match
        // exactly, so a digit at index 9 is refused.
        const bool ok = pattern[i] == 'x' ? std::isxdigit(static_cast<unsigned char>(text[i])) != 0
                                          : text[i] == pattern[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Writes the same lines for each device: a value array shorter than its label table is filled up
// with zeros, and values beyond the table are left out.
void DisplaySetup::appendDump(const platform::gfx::DeviceInfo& device) {
    // Append mode keeps the dumps of the devices before this one. The stream closes on return, so
    // the text is written out before enumerateDevices opens the same file for its settings.
    std::ofstream out(deviceDriverPath(), std::ios::app);
    out << dumpCounter()++ << "###############################################################\n";
    out << "---- The Driver Description START-----\n";
    for (std::size_t i = 0; i < std::size(driverCapNames); ++i) {
        out << driverCapNames[i] << (i < device.driverCaps.size() ? device.driverCaps[i] : 0u) << '\n';
    }
    out << "---- The Driver Description END-----\n";
    out << "---- The Device Description START-----\n";
    for (std::size_t i = 0; i < std::size(deviceCapNames); ++i) {
        out << deviceCapNames[i] << (i < device.deviceCaps.size() ? device.deviceCaps[i] : 0u) << '\n';
    }
    for (std::size_t i = 0; i < std::size(guardBandNames); ++i) {
        out << guardBandNames[i] << (i < device.guardBand.size() ? device.guardBand[i] : 0.0f) << '\n';
    }
    for (std::size_t i = 0; i < std::size(deviceCap2Names); ++i) {
        out << deviceCap2Names[i] << (i < device.deviceCaps2.size() ? device.deviceCaps2[i] : 0u) << '\n';
    }
    out << "wMaxTextureBlendStages = " << device.maxTextureBlendStages << '\n';
    out << "wMaxSimultaneousTextures = " << device.maxSimultaneousTextures << '\n';
    out << "---- The Device Description END-----\n";
}

void DisplaySetup::enumerateDevices() {
    traceLine("entering CQuorvanaApp::enumerateDevices() ");
    const std::string path = deviceDriverPath();
    // A readable file is enough to skip the enumeration, even if its GUIDs are missing or
    // malformed; those devices then stay empty. Deleting the file brings about a new choice at the
    // next call.
    if (std::ifstream(path).good()) {
        const IniFile settings(path);
        const std::string hardware = settings.readString(deviceSection, "HardwareGUID", "");
        const std::string software = settings.readString(deviceSection, "SoftwareGUID", "");
        m_hardwareDevice = isValidGuid(hardware) ? hardware : std::string();
        m_softwareDevice = isValidGuid(software) ? software : std::string();
    } else {
        const auto devices = m_enumerator();
        // A missing result and an empty list both count as failure. This has to come before
        // front() and back() below, which need at least one device.
        if (!devices || devices->empty()) {
            std::error_code ignored;
            // The overload with an error code does not throw, so the caller gets the Exception
            // below whether or not there was a file to remove.
            std::filesystem::remove(path, ignored);
            logError(
                "in CQuorvanaApp::enumerateDevices() D3DEnum_EnumerateDevices( App_ConfirmDevice ) failed");
            throw Exception(
                "Could not read the DirectX settings \nCheck your Screen card driver. \nCheck that "
                "DirectX is installed properly (use dxdiag.exe)  \nor change your DirectX settings not "
                "to use hardware Acceleration.");
        }
        for (const auto& device : *devices) {
            appendDump(device);
        }
        // With hardware allowed the first hardware device wins, else the software one.
        const platform::gfx::DeviceInfo* hardware = &devices->front();
        // The first and last device are fallbacks for a list that lacks one of the kinds. With
        // software A, hardware B, hardware C and software D, the hardware choice moves from A to B
        // and stays there, while the software choice follows each software device and ends at D.
        // If all are hardware, the software choice is the last of them.
        const platform::gfx::DeviceInfo* software = &devices->back();
        for (const auto& device : *devices) {
            if (device.hardware && !hardware->hardware) {
                hardware = &device;
            }
            if (!device.hardware) {
                software = &device;
            }
        }
        // Opened after the last appendDump has closed the file, so the two do not write to it at
        // the same time.
        IniFile settings(path);
        m_hardwareDevice = hardware->guid;
        settings.writeString(deviceSection, "HardwareGUID", m_hardwareDevice);
        m_softwareDevice = software->guid;
        settings.writeString(deviceSection, "SoftwareGUID", m_softwareDevice);
    }
    traceLine("leaving CQuorvanaApp::enumerateDevices() ");
}

// Stores the failure before throwing, so lastResult() still tells of it once the exception has
// been caught. The line is the number the caller passes, not a position taken from the code. The
// check on m_errorText is needed because calling an empty std::function would itself throw.
void DisplaySetup::throwLocated(int line, const std::string& message) {
    m_lastResult = genericFailure;
    const std::string name = m_errorText ? m_errorText(m_lastResult) : std::string();
    throw Exception(locatedError(sourceName, line, name + message), m_lastResult);
}

void DisplaySetup::createDirectDraw(std::uint32_t flags) {
    traceLine("entering CQuorvanaApp::createDirectDraw( ");
    m_context = m_contextSource();
    if (m_context == nullptr) {
        throwLocated(637, "Could not create DirectDraw");
    }
    m_lastResult = 0;
    // With flags 2, as reinitDirectDraw passes, bit 0x1 is clear and gives levelNormal, and the
    // clear bit 0x10 adds levelFpuSetup: 0x8 | 0x200 = 0x208. Flags 0x11 give 0x10 | 0x1 | 0x2 =
    // 0x13. The level is only recorded for cooperativeLevel() and not applied to the context.
    m_cooperativeLevel =
        (flags & 0x1) != 0 ? levelExclusive | levelFullScreen | levelAllowReboot : levelNormal;
    if ((flags & 0x10) == 0) {
        m_cooperativeLevel |= levelFpuSetup;
    }
}

// Needs the context from createDirectDraw; called without it, or after releaseDirectDraw, it
// throws the same error as a failed makeCurrent.
void DisplaySetup::createPrimarySurface() {
    traceLine("entering CQuorvanaApp::createPrimarySurface() ");
    // Canvases render through the shared context; there is no screen surface or clipper to make.
    if (m_context == nullptr || !m_context->makeCurrent()) {
        throwLocated(610, "Can't create primary surface -or- Error: Out of video memory");
    }
    m_primarySurface = true;
    traceLine("leaving CQuorvanaApp::createPrimarySurface() ");
}

// Brings back what releaseDirectDraw dropped. The device step normally just rereads the file, and
// an Exception from one step keeps the later ones from running.
void DisplaySetup::reinitDirectDraw() {
    enumerateDevices();
    createDirectDraw(2);
    createPrimarySurface();
}

// Forgets the context without deleting it, since this class holds only a plain pointer. The device
// GUIDs must survive, as GUIEventTarget::onLoadGameEv reads them after this call.
void DisplaySetup::releaseDirectDraw() {
    m_primarySurface = false;
    m_context = nullptr;
}
