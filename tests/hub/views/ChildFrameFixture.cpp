/*
 * Builds a real main frame from pictures generated in a temporary folder, so that tests can
 * compare pixels with a formula. The constructor writes the pictures and the skin file before it
 * makes the main frame from them, then adds the area and the host of child frames. Tests extend
 * the same skin file through skinWith() before they open a child, and read its drawing back with
 * render(). The destructor ends the host while its area still exists.
 */
#include "ChildFrameFixture.h"

#include "hub/views/CChildFrame.h"

#include "engine/Dib.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace childframetest {

namespace fs = std::filesystem;

void writeBmp(const fs::path& path, int width, int height,
              const std::function<std::uint32_t(int x, int y)>& colourAt) {
    platform::gfx::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setArgb(x, y, 0xFF000000u | colourAt(x, y));
        }
    }
    const Dib dib = bitmapToDib(image);
    // ASSERT_EQ leaves only this function, so after a failed save the caller goes on without the
    // picture.
    ASSERT_EQ(saveDibFile(&dib, path.string()), 0) << path;
}

// Red holds the column modulo 200 and green eight times the row, which fits a byte up to row 31.
// (37, 10) gives 0x255030.
std::uint32_t activeCaptionPixel(int x, int y) {
    return (static_cast<std::uint32_t>(x % 200) << 16) | (static_cast<std::uint32_t>(y * 8) << 8) | 0x30u;
}

// Here the column sits in blue and red is fixed, so the two captions cannot be confused: (37, 10)
// gives 0x205025.
std::uint32_t inactiveCaptionPixel(int x, int y) {
    return (0x20u << 16) | (static_cast<std::uint32_t>(y * 8) << 8) | static_cast<std::uint32_t>(x % 200);
}

ChildFrameFixture::ChildFrameFixture(bool withRestoreButton) {
    const fs::path skin = m_dir.path();
    writeBmp(skin / "Main.bmp", 700, 500, [](int, int) { return 0x406080u; });
    writeBmp(skin / "Mask.bmp", 700, 500, [](int, int) { return 0u; });
    for (int i = 1; i <= 4; ++i) {
        for (const char* base : {"RESTORE", "EXIT"}) {
            writeBmp(skin / (std::string(base) + "_" + std::to_string(i) + ".bmp"), 30, 30,
                     [](int, int) { return 0x808080u; });
        }
    }
    writeBmp(skin / "CaptionActive.bmp", 400, 17, activeCaptionPixel);
    writeBmp(skin / "CaptionInactive.bmp", 400, 17, inactiveCaptionPixel);
    // Black, white and one colour in the top row; the rest white.
    const auto icon = [](std::uint32_t colour) {
        // Captures the colour by value, because the returned function outlives the call that made
        // it.
        return [colour](int x, int y) -> std::uint32_t {
            if (y == 0 && x == 0) {
                return 0x000000u;
            }
            return y == 0 && x == 2 ? colour : 0xFFFFFFu;
        };
    };
    writeBmp(skin / "Close.BMP", 10, 9, icon(0x0FF055u));
    writeBmp(skin / "max.bmp", 10, 9, icon(0xF00F55u));
    writeBmp(skin / "Blank.bmp", 10, 9, [](int, int) { return 0xFFFFFFu; });

    m_skinFile = (skin / "skin.ini").string();
    const std::string buttons = withRestoreButton
                                    ? "1=BUTTON_EXIT,10,10,30,30,Exit\n2=BUTTON_RESTORE,50,10,30,30,R\n"
                                    : "1=BUTTON_EXIT,10,10,30,30,Exit\n";
    testsupport::writeFile(
        m_skinFile, "[SCREEN]\nMain=Main.bmp\nMask=Mask.bmp\nJPG2BMP=1.0\n[Main_BUTTONINFO]\n" + buttons);
    ModuleContext context;
    context.skinFile = m_skinFile;
    m_main = new CMainFrame(context, nullptr, &m_modules);
    m_area = new wxWindow(m_main, wxID_ANY, wxPoint(50, 50), wxSize(600, 400));
    m_area->SetBackgroundColour(wxColour(0x40, 0x60, 0x80));
    m_host = std::make_unique<ChildFrameHost>(*m_area);
    m_main->Move(20, 20);
    m_main->Show();
    testsupport::waitUntilPumping([this] { return m_main->IsShownOnScreen(); });
}

ChildFrameFixture::~ChildFrameFixture() {
    m_host.reset();
    CMainFrame* main = m_main;
    main->Destroy();
    // Destroy() may leave the frame on wxPendingDelete. The local pointer is only compared with
    // that list, not followed.
    testsupport::waitUntilPumping([main] { return !wxPendingDelete.Member(main); });
}

std::string ChildFrameFixture::skinWith(const std::string& childFrameLines) {
    // Appends to the file, so a second call adds another [ChildFrame] section and does not replace
    // the first.
    testsupport::writeFile(m_skinFile,
                           testsupport::readFile(m_skinFile) + "[ChildFrame]\n" + childFrameLines);
    return m_skinFile;
}

wxImage ChildFrameFixture::render(CChildFrame& frame) {
    wxBitmap bitmap(frame.GetSize(), 24);
    {
        // The DC has to let go of the bitmap before it is converted, hence the block.
        wxMemoryDC dc(bitmap);
        frame.drawFrame(dc);
    }
    return bitmap.ConvertToImage();
}

} // namespace childframetest
