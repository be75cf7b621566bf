#pragma once
// A topmost borderless splash: a picture, optionally shaped by a key colour, that fades in, stays
// for its display time and fades out, then destroys itself. Fades need a compositor; without one
// the splash is shown and hidden at once.

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

class CSplashScreenEx : public wxFrame {
public:
    static constexpr int styleFadeIn = 1;
    static constexpr int styleFadeOut = 2;
    static constexpr int styleShadow = 4;
    static constexpr int styleCenterScreen = 8;
    static constexpr int styleCenterParent = 16;
    static constexpr int styleHideOnInput = 32;
    // Steps of a fade: enough to look smooth, few enough to stay cheap.
    static constexpr int fadeSteps = 12;

    CSplashScreenEx();

    bool create(wxWindow* parent, const std::string& text, int fadeInMs, int displayMs, int fadeOutMs,
                int style);
    // Loads the picture; with any of r, g, b at -1 the window stays rectangular, otherwise the
    // pixels of that colour are cut out of it.
    bool setBitmap(const std::string& file, int r, int g, int b);
    void show();
    // Fades out (style 2, where possible) and destroys the window.
    void hide();

    // Where the splash goes for a picture of the given size on a screen of the given size.
    static wxPoint centred(const wxSize& picture, const wxSize& area);

private:
    void onPaint(wxPaintEvent& event);
    void onDisplayTimer(wxTimerEvent& event);
    void onFadeTimer(wxTimerEvent& event);
    void onInput(wxKeyEvent& event);
    void onMouse(wxMouseEvent& event);
    void startFade(bool in);

    wxWindow* m_parent {nullptr};
    wxBitmap m_picture;
    std::string m_text;
    int m_style {0};
    int m_fadeInMs {500};
    int m_displayMs {2000};
    int m_fadeOutMs {200};
    wxPoint m_position;
    wxTimer m_displayTimer;
    wxTimer m_fadeTimer;
    int m_fadeStep {0};
    bool m_fadingIn {false};
    bool m_closing {false};
};
