#pragma once
// What the child-frame display tests share: a main frame with a small skin, an area window in
// it with a host of child frames, skin sections with pictures of known pixels, and rendering a
// frame into a bitmap.

#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/views/ChildFrameHost.h"

#include "support/MessageBoxAnswers.h"
#include "support/TempDir.h"

#include <wx/image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace childframetest {

// Writes a 24-bit BMP whose pixels are 0xRRGGBB values of colourAt.
void writeBmp(const std::filesystem::path& path, int width, int height,
              const std::function<std::uint32_t(int x, int y)>& colourAt);

// The caption pictures' pixels: distinct per position, so that a read-back shows which source
// pixel landed where.
std::uint32_t activeCaptionPixel(int x, int y);
std::uint32_t inactiveCaptionPixel(int x, int y);

class ChildFrameFixture {
public:
    // A shown 700 × 500 main frame (with BUTTON_RESTORE unless told otherwise) and a 600 × 400
    // area at (50, 50) in it.
    explicit ChildFrameFixture(bool withRestoreButton = true);
    ~ChildFrameFixture();
    ChildFrameFixture(const ChildFrameFixture&) = delete;
    ChildFrameFixture& operator=(const ChildFrameFixture&) = delete;

    // The main frame's skin file with the given [ChildFrame] lines; the pictures are written
    // beside it: CaptionActive.bmp and CaptionInactive.bmp (400 × 17, the pixels above),
    // "Close.BMP" and "max.bmp" (10 × 9, white but for a few pixels of colour), "Blank.bmp"
    // (10 × 9 white).
    std::string skinWith(const std::string& childFrameLines);
    // The frame's drawing of itself, as it would be on the screen.
    static wxImage render(CChildFrame& frame);

    CMainFrame& main() { return *m_main; }
    wxWindow& area() { return *m_area; }
    ChildFrameHost& host() { return *m_host; }
    const std::filesystem::path& folder() const { return m_dir.path(); }
    const testsupport::MessageBoxAnswers& answers() const { return m_answers; }
    // Ends the host before the windows, as an owner that goes first would.
    void dropHost() { m_host.reset(); }

private:
    testsupport::TempDir m_dir;
    testsupport::MessageBoxAnswers m_answers {platform::MessageBoxResult::Ok};
    ModuleRegistry m_modules;
    std::string m_skinFile;
    CMainFrame* m_main {nullptr};
    wxWindow* m_area {nullptr};
    std::unique_ptr<ChildFrameHost> m_host;
};

} // namespace childframetest
