#pragma once
// A picture-shaped dialog: a skin bitmap is its whole background and sets its size, pressing
// anywhere drags it, one colour of it can be see-through, and it can paint a text in white.

#include "hub/dialogs/TemplateDialog.h"
#include "hub/frame/PointerDrag.h"

#include <wx/bitmap.h>
#include <wx/font.h>

#include <string>

class SkinnedDialog : public TemplateDialog {
public:
    static constexpr const char* defaultSkinFile = "Skin/DefDialogSkin.bmp";

    // extraStyle is added to the template's window style (a tool window's, for one).
    SkinnedDialog(int templateId, wxWindow* parent, long extraStyle = 0);

    // Takes the bitmap as the background; false (and no bitmap) when it is not a valid one.
    bool setBitmap(const wxBitmap& bitmap);
    // Loads the picture file ('\' and any letter case allowed) as the background and sizes the
    // window to it, keeping its position; a file that does not load leaves no bitmap and the size
    // as it is. Always true.
    bool loadSkinBitmap(const std::string& file);
    bool loadDefaultSkin() { return loadSkinBitmap(defaultSkinFile); }
    // On: every pixel of the background in that colour becomes see-through (the window's shape).
    // Off: the whole window shows again. False when the platform cannot shape windows.
    bool setTransparency(const wxColour& colour, bool on);
    // The text painted over the background (the dialog keeps its own copy).
    void setText(const std::string& text);
    // A font of that height in pixels, normal weight.
    void createFont(const std::string& face, int height);

    bool hasBitmap() const { return m_bitmap.IsOk(); }
    const wxBitmap& bitmap() const { return m_bitmap; }
    int bitmapWidth() const { return m_bitmapWidth; }
    int bitmapHeight() const { return m_bitmapHeight; }
    const std::string& text() const { return m_text; }
    const wxFont& font() const { return m_font; }

    // Where the text goes: the client area less a tenth of its width at left and right and a
    // quarter of its height at top and bottom.
    static wxRect textRect(const wxSize& client);

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);

    wxBitmap m_bitmap;
    std::string m_text;
    wxFont m_font;
    int m_bitmapWidth {0};
    int m_bitmapHeight {0};
    PointerDrag m_drag;
};
