#pragma once
// The album's page: the series' background picture with one numbered label per placed character
// type, the viewers of the opened characters in their types' cells, and the character card after
// the pointer rests on a cell. Before any series it shows the entrance picture and the instruction.

#include "hub/album/CBmpWnd.h"
#include "hub/album/SeriesLayout.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Series;
class ViewerWindows;
class Wub;
class WubType;
class wxDC;

class SeriesWnd : public CBmpWnd {
public:
    static constexpr int cardTimerId = 121;
    static constexpr int cardRestMs = 500;
    static constexpr const char* entrancePicture = "Quorvana_entrance.jpg";
    static constexpr const char* gamePicture = "GAMEPIC.BMP";
    static constexpr const char* unavailablePicture = "MissingWub\\unavailable.bmp";
    static constexpr const char* instructionText = "SERIESINSTRUCT";
    static constexpr const char* defaultSeriesIcon = "SeriesIcon.bmp";

    // What the card shows for a type.
    struct CardTexts {
        std::string time;
        std::string weapon;
        std::string shield;
        std::string typeName;
        std::string picturePath;
        bool operator==(const CardTexts&) const = default;
    };

    struct Label {
        std::string text;
        // Empty (all 0) for a type with a page place but no cell.
        series_layout::Box box;
        bool drawn {false};
    };

    // viewers: the open character viewers (none: the page has no viewers to place).
    explicit SeriesWnd(std::function<ViewerWindows*()> viewers = {});
    ~SeriesWnd() override;

    // Makes the window in the parent at rect.
    bool createPage(wxWindow* parent, const wxRect& rect);

    void setSeries(Series* series);
    Series* series() const { return m_series; }
    // The album's module settings file, whose [OpenTitles] style the instruction text.
    void setTitleSettingsFile(std::string file) { m_titleSettingsFile = std::move(file); }
    const std::string& titleSettingsFile() const { return m_titleSettingsFile; }

    // The character's cell on the page, right and bottom exclusive; all 0 without one.
    wxRect cellRect(const Wub& character) const;
    // Moves the character's viewer frame to its cell.
    void placeWubFrame(const Wub& character);
    // After the page changed from oldWidth × oldHeight: a marked character's viewer goes back to
    // its cell, another one keeps its place and is scaled with the page.
    void rescaleWubFrame(const Wub& character, int oldWidth, int oldHeight);
    // The first placed type (in type order) whose cell holds the point strictly inside.
    std::optional<CardTexts> hitTest(int x, int y) const;
    // The labels of the series' placed types for the page's present size, in type order.
    std::vector<Label> labels() const;

    // Paints the page now: picture, then labels or the instruction text.
    void paintNow();
    void drawTitle(wxDC& dc, const wxRect& rect);
    // Where the instruction text and the icon went in the last drawing of the title.
    const series_layout::Box& titleBox() const { return m_titleBox; }
    const series_layout::Box& iconBox() const { return m_iconBox; }

    void onMouseMove(int x, int y);
    void onCardTimer();
    void onPointerLeft();

    int labelFontHeight() const { return m_labelFontHeight; }
    bool cardShown() const { return m_cardShown; }
    const CardTexts& cardTexts() const { return m_cardTexts; }
    bool cardTimerRunning() const { return m_cardTimer.IsRunning(); }
    bool entranceLook() const { return m_entranceLook; }
    const wxColour& labelBackground() const { return m_labelBackground; }
    const wxColour& labelColour() const { return m_labelColour; }
    const std::string& seriesAttributeFile() const { return m_seriesAttributeFile; }

    // For tests: where the pointer is in page coordinates (the screen pointer by default) and
    // whether start-up has finished (isAppReady by default).
    void setPointerSource(std::function<wxPoint()> pointer) { m_pointer = std::move(pointer); }
    void setReadiness(std::function<bool()> ready) { m_ready = std::move(ready); }

    // The picture, then the labels or the instruction text.
    void OnPaint(wxPaintEvent& event) override;

private:
    void onSize(wxSizeEvent& event);
    void paintPage(wxDC& dc);
    void paintLabels(wxDC& dc);
    void hideCard();
    wxWindow* viewerFrameOf(const Wub& character) const;
    bool viewersOpen() const;
    std::optional<series_layout::Cell> typeCell(const WubType& type, int index = 0) const;
    wxPoint pointerOnPage() const;

    Series* m_series {nullptr};
    int m_labelFontHeight {0};
    std::function<ViewerWindows*()> m_viewers;
    wxPoint m_lastPointer {-1, -1};
    CardTexts m_cardTexts;
    bool m_cardShown {false};
    std::string m_seriesAttributeFile;
    std::string m_titleSettingsFile;
    bool m_entranceLook {false};
    wxColour m_labelBackground {0, 0, 0};
    wxColour m_labelColour {255, 255, 255};
    // Loaded on the first drawing of the title; a missing file stays missing until then.
    wxBitmap m_seriesIcon;
    bool m_iconTried {false};
    series_layout::Box m_titleBox;
    series_layout::Box m_iconBox;
    wxTimer m_cardTimer;
    std::function<wxPoint()> m_pointer;
    std::function<bool()> m_ready;
};
