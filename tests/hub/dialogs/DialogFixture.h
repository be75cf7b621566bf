#pragma once
// What the dialog tests share: a folder made the working folder (where dialogs look for
// "Skin/..."), pictures written into it, and reading the screen back.

#include "support/TempDir.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace dialogtest {

// A temporary folder that is the working folder while the object lives.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    testsupport::TempDir m_dir;
    std::filesystem::path m_previous;
};

// A 24-bit BMP of the size whose pixel colours come from colourAt.
void writeBmp(const std::filesystem::path& path, int width, int height,
              const std::function<wxColour(int x, int y)>& colourAt);

// Shows the window and waits until it has painted itself once and the screen shows it.
void showAndWaitForPaint(wxWindow& window);

// The window's client area as the screen shows it now.
wxImage screenOf(const wxWindow& window);

// Waits until check (which reads the screen) holds, reading it a few times a second from
// firstLook on. A page window wants a firstLook of a second or so: read before WebKit has shown
// its first frame, the screen never shows the page (seen with WebKitGTK 2.50 under Xvfb).
bool waitUntilScreenShows(const std::function<bool()>& check,
                          std::chrono::milliseconds firstLook = std::chrono::milliseconds(0));

// The screen's colour at a point of the window's client area, once it is the expected one (or
// the last one seen when it never becomes that).
wxColour screenColourOnceItIs(const wxWindow& window, const wxPoint& at, const wxColour& expected);
// The same for a colour it must not have.
wxColour screenColourOnceItIsNot(const wxWindow& window, const wxPoint& at, const wxColour& unexpected);

} // namespace dialogtest

// The colour's components, for test messages.
void PrintTo(const wxColour& colour, std::ostream* out);
