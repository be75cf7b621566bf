/*
 * Compares one pixel of the X root window with the same pixel of a BMP file, over a display
 * connection opened and closed for each read.
 */
#include "support/ScreenPicture.h"

#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

wxColour rootPixel(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    // Stays an invalid colour when the server gives no image.
    wxColour colour;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap)) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        // Takes the pixel as 8-bit red, green and blue from the top: 0x102030 gives 16, 32, 48.
        colour = wxColour(static_cast<unsigned char>((pixel >> 16) & 0xFF),
                          static_cast<unsigned char>((pixel >> 8) & 0xFF),
                          static_cast<unsigned char>(pixel & 0xFF));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

bool showsPictureAt(const wxRect& rect, const std::string& pictureFile) {
    wxImage picture;
    if (!picture.LoadFile(pictureFile, wxBITMAP_TYPE_BMP)) {
        return false;
    }
    // A 100 by 40 rectangle gives (50, 28), a point the picture must also contain, as it is read
    // there unscaled.
    const wxPoint middle(rect.width / 2, rect.height / 2 + 8);
    return rootPixel(rect.x + middle.x, rect.y + middle.y) == wxColour(picture.GetRed(middle.x, middle.y),
                                                                       picture.GetGreen(middle.x, middle.y),
                                                                       picture.GetBlue(middle.x, middle.y));
}

} // namespace testsupport
