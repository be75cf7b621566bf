#pragma once
// The demo installation copied into a test's own folder, the profile pointing at the copy (its
// home site on a port nobody answers, the starter help not shown yet, no banners), and the
// engine installed to draw its characters in GL viewers.

#include "hub/views/CanvasGlContext.h"

#include "core/catalogue/WubGraphics.h"
#include "engine/EngineWubGraphics.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// Answers the copy's 800 × 600 skin file. prepare may change the copy before anything reads it.
inline std::string
copyDemoInstallation(const std::filesystem::path& demo, const std::filesystem::path& install,
                     const platform::Profile& profile,
                     const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    std::filesystem::copy(demo, install, std::filesystem::copy_options::recursive);
    if (prepare) {
        prepare(install);
    }
    const std::string skinFile = (install / "Skin/MirabelQV600_800/skin.ini").string();
    std::ofstream(profile.filePath())
        << "[InstallUS]\nQuorvanaPath=" << install.string() << "\nSkinFullFileName=" << skinFile
        << "\nHomeSiteURL=http://127.0.0.1:9\nDownloadStarterHelp=0\nbannerPop=0\n";
    if (WubGraphics::installed() == nullptr) {
        WubGraphics::install(std::make_unique<EngineWubGraphics>());
    }
    EXPECT_NE(CanvasGlContext::install(), nullptr);
    return skinFile;
}

} // namespace testsupport
