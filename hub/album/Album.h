#pragma once
// The album, the hub's starter module: its page shows the chosen series with the viewers of its
// characters in their cells, moves through the series, and passes the viewer buttons on.

#include "hub/modules/Activity.h"

#include <wx/weakref.h>

#include <string>

class ModuleRegistry;
class Series;
class SeriesWnd;
class ViewerWindows;

class Album : public Activity {
public:
    static constexpr const char* name = "Album";
    static constexpr const char* entrancePicture = "Quorvana_entrance.jpg";
    static constexpr const char* longPictureInsert = "LONG";
    static constexpr const char* toggleLayout = "Toggle";
    static constexpr const char* toggleButton = "BUTTON_TOGGLE";
    static constexpr const char* tileButton = "BUTTON_TILE";

    explicit Album(const ModuleContext& context);
    ~Album() override;

    // Registers the album under its name, so that a frame can start with it.
    static void registerIn(ModuleRegistry& registry);

    void execEvent(Event& event) override;
    void createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                       bool restore) override;
    void onButton(const std::string& buttonName) override;
    void createWindow(CMainFrame& frame) override;
    void createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) override;
    const wxBitmap* getBackgroundBitmap() const override;
    int getBackgroundWidth() const override;
    int getBackgroundHeight() const override;

    // Loads the picture into the page and paints it at once; nothing for an empty path.
    void showSeriesBackground(const std::string& path);
    Series* currentSeries() const { return m_currentSeries; }
    SeriesWnd* page() const;

    // "Quorvana_entrance.jpg" with "LONG" before its extension.
    static std::string longPictureName(const std::string& picture);

private:
    ViewerWindows* viewers() const;
    void send(Event& event);
    void showSeries(Series* series);

    CMainFrame* m_frame {nullptr};
    // The page is a child window of the frame once made: the frame may take it first.
    wxWeakRef<SeriesWnd> m_page;
    // The page object before createClient gives it its window.
    SeriesWnd* m_unmadePage {nullptr};
    Series* m_currentSeries {nullptr};
};
