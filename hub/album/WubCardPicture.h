#pragma once
// The character card's picture button: one picture, whose top-left part is stretched over the
// button with the colour of its top-left pixel left out; a click is the button's command.

#include "platform/gfx/Image.h"

#include <wx/window.h>

#include <optional>
#include <string>

class WubCardPicture : public wxWindow {
public:
    WubCardPicture(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Takes the picture file's bitmap (BMP, GIF or JPEG); a file that does not load keeps the
    // previous one and answers false.
    bool loadFile(const std::string& file);
    const platform::gfx::Image* picture() const { return m_picture ? &*m_picture : nullptr; }

    // How much of the picture's top-left is drawn (ActualWubPicWidth × ActualWubPicHeight).
    void setSourceSize(const wxSize& size);
    const wxSize& sourceSize() const { return m_sourceSize; }

    // What lies under the button where the picture is see-through (the card's skin there).
    void setBeneath(const platform::gfx::Image& beneath);

    // The source rectangle clamped to a bitmap of that size: a larger one would otherwise leave
    // the button empty.
    static wxRect sourceRect(const wxSize& wanted, const wxSize& bitmap);
    // beneath (size × size of the button) with the source rectangle of the picture stretched over
    // it by nearest pixel, leaving out every pixel of the picture's top-left colour.
    static platform::gfx::Image render(const platform::gfx::Image& picture, const wxRect& source,
                                       const platform::gfx::Image& beneath);

    // The button as it shows now.
    platform::gfx::Image rendered() const;

private:
    void onPaint(wxPaintEvent& event);
    void onLeftUp(wxMouseEvent& event);

    std::optional<platform::gfx::Image> m_picture;
    wxSize m_sourceSize;
    platform::gfx::Image m_beneath;
};
