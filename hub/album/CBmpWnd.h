#pragma once
// A plain window that shows one picture file over its whole client area: copied when the sizes
// agree, stretched by nearest pixel otherwise. The base of the album's series page.

#include "engine/Picture.h"

#include "platform/gfx/Image.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <optional>
#include <string>

class wxDC;

class CBmpWnd : public wxWindow {
public:
    // The object only; its window is made later with Create(parent, id, position, size, style).
    CBmpWnd();
    ~CBmpWnd() override;

    // A new picture file: the loaded picture is dropped (the picture object keeps its own) and
    // the file is read again at the next paint or loadPicture, even when the name is the same.
    void setFileName(const std::string& name);
    const std::string& getFileName() const { return m_fileName; }

    // Reads the file chosen by the last three characters of its name: "BMP" as a DIB, anything
    // else through the picture (GIF and JPEG; ".jpeg" ends in "PEG" and gives nothing). False for
    // an empty name or a BMP that does not read; true otherwise, with or without a bitmap.
    bool loadPicture();

    // The loaded picture for the album's background getters; null until one is loaded.
    const wxBitmap* getBitmap() const { return m_bitmap.IsOk() ? &m_bitmap : nullptr; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // The same picture as pixels; null until one is loaded.
    const platform::gfx::Image* getImage() const { return m_image; }
    // Whether the window itself holds the pixels (a BMP file) rather than its picture object.
    bool ownsBitmap() const { return m_ownImage.has_value(); }
    const Picture& picture() const { return m_picture; }

    // Draws the picture over the client area of this window on dc, loading it first when there
    // is none; nothing (and false) without a picture.
    bool paintPicture(wxDC& dc);
    // The picture as it covers a client area of that size (cached for the last size asked).
    wxBitmap pictureForSize(const wxSize& size);

    // The last client size the series page has seen.
    int storedWidth() const { return m_storedWidth; }
    int storedHeight() const { return m_storedHeight; }
    void setStoredSize(int width, int height) {
        m_storedWidth = width;
        m_storedHeight = height;
    }

    // The paint handler; a derived page draws over the picture in its own override (within a
    // paint event: the paint context is made here).
    virtual void OnPaint(wxPaintEvent& event);

protected:
    int m_storedWidth {0};
    int m_storedHeight {0};

private:
    void dropBitmap();

    std::string m_fileName;
    // The pixels of a BMP file, which this window reads and owns itself.
    std::optional<platform::gfx::Image> m_ownImage;
    // Holds the pixels of a GIF or JPEG file.
    Picture m_picture;
    // The pixels shown: the own image's or the picture's, or none.
    const platform::gfx::Image* m_image {nullptr};
    wxBitmap m_bitmap;
    int m_width {0};
    int m_height {0};
    wxBitmap m_sized;
    wxSize m_sizedFor;
};
