#pragma once
// The character tree's control dressed in the skin: its rows over a stretched background
// picture, a band behind every series row, the focused row in the skin's colours, scroll bars
// drawn from the scroll-bar picture, and a tip with a character's energies.

#include "hub/tree/TreeControl.h"

#include <wx/bitmap.h>

#include <string>

class CSkinTreeCtrl : public TreeControl {
public:
    static constexpr int scrollBarSize = 18;
    static constexpr int minThumbSize = 18;

    CSkinTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    // Pictures from BMP files; a file that does not load leaves no picture.
    bool loadBackground(const std::string& file);
    bool loadBand(const std::string& file);
    bool setBackgroundBitmap(const wxBitmap& bitmap);
    bool setBandBitmap(const wxBitmap& bitmap);
    void loadScrollBarSkin(const std::string& file);
    // Hands both bars to the skin: the style, bars of 18 pixels and thumbs of at least 18.
    void initScrollBars(int bars, int style);

    // The colours of the focused row; equal colours mean no custom colours at all.
    void setColours(const wxColour& text, const wxColour& back);
    const wxColour& focusTextColour() const { return m_textColour; }
    const wxColour& focusBackColour() const { return m_backColour; }
    bool hasBackground() const { return m_background.IsOk(); }
    bool hasBand() const { return m_band.IsOk(); }

    // "Shield: %d\nWeapon: %.2f\nTime: %d" from a type's three energy values as stored.
    static std::string infoTipText(const std::string& shield, const std::string& weapon,
                                   const std::string& time);

    int onCustomDraw(TreeCustomDraw& record) override;
    void onItemExpanded(TreeItem& item) override;
    std::string onGetInfoTip(TreeItem& item) override;
    int drawScrollBarPart(ScrollBarDrawRecord& record) override;

protected:
    void paintBackground(wxDC& dc, const wxRect& content) override;

private:
    // A series row: one with children, or one standing for a series.
    static bool isSeriesRow(const TreeItem& item);
    const wxBitmap& stretched(const wxBitmap& source, wxBitmap& cache, const wxSize& size);

    wxColour m_textColour {0, 0, 0};
    wxColour m_backColour {0, 0, 0};
    wxBitmap m_background;
    wxBitmap m_band;
    wxBitmap m_scrollBar;
    // The pictures at the size last drawn.
    wxBitmap m_stretchedBackground;
    wxBitmap m_stretchedBand;
};
