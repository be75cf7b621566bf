/*
 * Gives dialog tests a working folder, pictures to put in it and a view of what the screen really
 * shows. Colours are read from the screen rather than from the window, and the screen follows a
 * paint with some delay. The colour functions therefore repeat their reading through
 * waitUntilScreenShows, which keeps events running meanwhile.
 */
#include "DialogFixture.h"

#include "support/WxWait.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <chrono>
#include <memory>

namespace dialogtest {

WorkingFolder::WorkingFolder() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(m_dir.path());
}

WorkingFolder::~WorkingFolder() {
    // The error code overload keeps the destructor from throwing. The switch back comes before
    // m_dir is destroyed, so the folder is no longer in use when it is removed.
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

void writeBmp(const std::filesystem::path& path, int width, int height,
              const std::function<wxColour(int x, int y)>& colourAt) {
    std::filesystem::create_directories(path.parent_path());
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const wxColour c = colourAt(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    }
    image.SaveFile(path.string(), wxBITMAP_TYPE_BMP);
}

void showAndWaitForPaint(wxWindow& window) {
    // Shared with the handler, which stays bound after this function returns; a reference to a
    // local would dangle at the next paint.
    auto painted = std::make_shared<bool>(false);
    window.Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
        *painted = true;
        // Lets the window's own paint handler run too.
        event.Skip();
    });
    window.Show();
    testsupport::waitUntilPumping([&] { return *painted; });
    // The X server draws what the paint gave it a moment later.
    for (int i = 0; i < 3; ++i) {
        testsupport::pumpEvents();
    }
}

wxImage screenOf(const wxWindow& window) {
    const wxSize size = window.GetClientSize();
    wxBitmap shot(size.GetWidth(), size.GetHeight(), 24);
    {
        // The block ends the memory DC, and with it its hold on the bitmap, before the bitmap is
        // converted.
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, origin.x, origin.y);
    }
    return shot.ConvertToImage();
}

namespace {

wxColour screenColour(const wxWindow& window, const wxPoint& at) {
    wxScreenDC screen;
    wxColour shown;
    const wxPoint onScreen = window.ClientToScreen(at);
    screen.GetPixel(onScreen.x, onScreen.y, &shown);
    return shown;
}

} // namespace

bool waitUntilScreenShows(const std::function<bool()>& check, std::chrono::milliseconds firstLook) {
    constexpr std::chrono::milliseconds readEvery {200};
    // Set so that the first reading falls due firstLook from now: with 0 it lies 200 ms back and
    // the first check reads at once, with 1000 it lies 800 ms ahead. Between readings the last
    // answer stands.
    auto lastRead = std::chrono::steady_clock::now() - readEvery + firstLook;
    bool holds = false;
    testsupport::waitUntilPumping([&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastRead >= readEvery) {
            lastRead = now;
            holds = check();
        }
        return holds;
    });
    return holds;
}

wxColour screenColourOnceItIs(const wxWindow& window, const wxPoint& at, const wxColour& expected) {
    wxColour shown;
    // The assignment keeps the latest reading, so a wait that runs out still returns the colour
    // last seen.
    waitUntilScreenShows([&] { return (shown = screenColour(window, at)) == expected; });
    return shown;
}

wxColour screenColourOnceItIsNot(const wxWindow& window, const wxPoint& at, const wxColour& unexpected) {
    wxColour shown;
    waitUntilScreenShows([&] { return (shown = screenColour(window, at)) != unexpected; });
    return shown;
}

} // namespace dialogtest

// In the global namespace, like wxColour, because gtest finds PrintTo through the namespace of the
// printed type.
void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
