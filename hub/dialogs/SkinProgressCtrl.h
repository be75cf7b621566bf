#pragma once
// A progress bar whose filled part is tiled with a skin picture; without a picture it paints
// like the platform's own progress bar. Its position can also be set from a worker thread.

#include <wx/bitmap.h>
#include <wx/window.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class wxDC;

class SkinProgressCtrl : public wxWindow {
    struct Handoff;

public:
    // What a worker thread that may outlive the bar holds: its setPos waits like the bar's own
    // from a worker, and returns at once once the bar is gone.
    class PositionLink {
    public:
        void setPos(int position) const;

    private:
        friend class SkinProgressCtrl;
        explicit PositionLink(std::shared_ptr<Handoff> handoff) : m_handoff(std::move(handoff)) {}
        std::shared_ptr<Handoff> m_handoff;
    };

    // Window styles of the bar's own: fill upwards instead of rightwards; a black frame.
    static constexpr long verticalStyle = 0x0008;
    static constexpr long borderStyle = 0x0010;

    SkinProgressCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0);
    ~SkinProgressCtrl() override;

    // Takes the picture the filled part is tiled with. 1 (and no picture kept) when it is not a
    // valid bitmap, else 0.
    int setBitmap(const wxBitmap& bitmap, bool repaint);
    // Loads a BMP, JPEG or GIF file (the name may use '\' and any letter case) into setBitmap.
    int loadBitmap(const std::string& fileName, bool repaint);

    void setRange(int lower, int upper);
    // Clamps the position into the range and repaints. From a worker thread the call hands the
    // position to the user-interface thread and returns once it is applied, or at once when the
    // bar is gone or goes meanwhile.
    void setPos(int position);
    void setStep(int step) { m_step = step; }
    PositionLink positionLink() const { return PositionLink(m_handoff); }

    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int span() const { return m_span; }
    int step() const { return m_step; }
    int pos() const { return m_pos; }
    int percent() const;
    bool hasBitmap() const { return m_bitmap.has_value(); }
    int bitmapWidth() const { return m_bitmapWidth; }
    int bitmapHeight() const { return m_bitmapHeight; }
    bool isVertical() const { return HasFlag(verticalStyle); }

    // Draws the bar as its paint does, into any device context the size of the client area.
    void paint(wxDC& dc);

    bool AcceptsFocus() const override { return false; }

protected:
    // Called at the end of every paint with a picture, for bars that draw more over the fill.
    virtual void paintOverlay(wxDC& /*dc*/, int /*percent*/, const wxRect& /*client*/,
                              const wxRect& /*filled*/, bool /*vertical*/) {}

    wxSize DoGetBestSize() const override;

private:
    void applyPos(int position);
    void paintSkinned(wxDC& dc, const wxRect& client);
    void onPaint(wxPaintEvent& event);

    int m_lower {0};
    int m_upper {100};
    int m_span {100};
    int m_step {10};
    int m_pos {0};
    std::optional<wxBitmap> m_bitmap;
    int m_bitmapWidth {0};
    int m_bitmapHeight {0};
    // Shared with worker threads waiting in setPos; the destructor marks it dead.
    std::shared_ptr<Handoff> m_handoff;
};
