/*
 * Runs a splash window on two timers, one for how long it stays and one for the steps of a fade.
 * create stores the timings and binds the handlers, setBitmap loads the picture and fixes size,
 * position and shape, and show puts the window up. They belong in that order, as setBitmap reads
 * the style and parent, and show the position and picture. The display timer, or input if the
 * style asks for it, leads to hide, which destroys the window at once or after a fade-out, so its
 * pointer must not be used afterwards.
 */
#include "hub/app/CSplashScreenEx.h"

#include "hub/frame/SkinPicture.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/region.h>

namespace {

// Both timers send their events to this window, so the handlers are bound by these ids.
constexpr int displayTimerId = 1;
constexpr int fadeTimerId = 2;

} // namespace

CSplashScreenEx::CSplashScreenEx() : m_displayTimer(this, displayTimerId), m_fadeTimer(this, fadeTimerId) {}

bool CSplashScreenEx::create(wxWindow* parent, const std::string& text, int fadeInMs, int displayMs,
                             int fadeOutMs, int style) {
    m_parent = parent;
    m_text = text;
    m_fadeInMs = fadeInMs;
    m_displayMs = displayMs;
    m_fadeOutMs = fadeOutMs;
    m_style = style;
    if (!Create(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxFRAME_SHAPED | wxFRAME_NO_TASKBAR)) {
        return false;
    }
    // wxAutoBufferedPaintDC in onPaint requires this style, which also stops the background being
    // erased before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashScreenEx::onPaint, this);
    Bind(wxEVT_TIMER, &CSplashScreenEx::onDisplayTimer, this, displayTimerId);
    Bind(wxEVT_TIMER, &CSplashScreenEx::onFadeTimer, this, fadeTimerId);
    if (m_style & styleHideOnInput) {
        Bind(wxEVT_KEY_DOWN, &CSplashScreenEx::onInput, this);
        Bind(wxEVT_LEFT_DOWN, &CSplashScreenEx::onMouse, this);
        Bind(wxEVT_RIGHT_DOWN, &CSplashScreenEx::onMouse, this);
        Bind(wxEVT_MIDDLE_DOWN, &CSplashScreenEx::onMouse, this);
    }
    return true;
}

wxPoint CSplashScreenEx::centred(const wxSize& picture, const wxSize& area) {
    // A 400x300 picture in a 1920x1080 area gives (760, 390); a picture larger than the area gives
    // negative offsets.
    return {(area.GetWidth() - picture.GetWidth()) / 2, (area.GetHeight() - picture.GetHeight()) / 2};
}

bool CSplashScreenEx::setBitmap(const std::string& file, int r, int g, int b) {
    const auto image = skin::loadPicture(file);
    if (!image) {
        return false;
    }
    m_picture = skin::toBitmap(*image);
    const wxSize size(m_picture.GetWidth(), m_picture.GetHeight());
    if (m_style & styleCenterScreen) {
        m_position = centred(size, wxDisplay(0u).GetClientArea().GetSize());
    } else if ((m_style & styleCenterParent) && m_parent != nullptr) {
        const wxRect parent = m_parent->GetScreenRect();
        m_position = parent.GetPosition() + centred(size, parent.GetSize());
    }
    SetSize(m_position.x, m_position.y, size.GetWidth(), size.GetHeight());
    if (r != -1 && g != -1 && b != -1) {
        const skin::KeyColour key {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b)};
        wxRegion region;
        for (const IniFile::Rect& run : skin::regionRuns(*image, key, 0)) {
            region.Union(run.left, run.top, run.right - run.left, run.bottom - run.top);
        }
        SetShape(region);
    }
    return true;
}

void CSplashScreenEx::show() {
    SetSize(m_position.x, m_position.y, m_picture.GetWidth(), m_picture.GetHeight());
    if ((m_style & styleFadeIn) && CanSetTransparent()) {
        // Made transparent before Show, or the full picture would flash up before the first fade
        // step.
        SetTransparent(0);
        Show();
        startFade(true);
    } else {
        Show();
    }
    Update();
    // The display time includes the fade-in: 2000 ms with a 500 ms fade leaves about 1500 ms at
    // full strength. Zero keeps the splash up until hide is called.
    if (m_displayMs != 0) {
        m_displayTimer.StartOnce(m_displayMs);
    }
}

void CSplashScreenEx::hide() {
    // Input during the fade-out calls hide again; without this check it would restart the fade.
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_displayTimer.Stop();
    if ((m_style & styleFadeOut) && CanSetTransparent() && IsShown()) {
        startFade(false);
        return;
    }
    Hide();
    Destroy();
}

void CSplashScreenEx::startFade(bool in) {
    m_fadingIn = in;
    m_fadeStep = 0;
    const int total = in ? m_fadeInMs : m_fadeOutMs;
    // 500 ms in 12 steps gives a tick every 41 ms; a total below 12 is raised to 1 ms.
    m_fadeTimer.Start(std::max(1, total / fadeSteps));
}

void CSplashScreenEx::onFadeTimer(wxTimerEvent&) {
    ++m_fadeStep;
    // Step 6 of 12 gives 127 and step 12 exactly 255, so a fade ends fully opaque or fully clear.
    const int alpha = 255 * m_fadeStep / fadeSteps;
    SetTransparent(static_cast<wxByte>(m_fadingIn ? alpha : 255 - alpha));
    if (m_fadeStep < fadeSteps) {
        return;
    }
    m_fadeTimer.Stop();
    if (!m_fadingIn) {
        Hide();
        Destroy();
    }
}

void CSplashScreenEx::onDisplayTimer(wxTimerEvent&) {
    hide();
}

void CSplashScreenEx::onInput(wxKeyEvent&) {
    hide();
}

void CSplashScreenEx::onMouse(wxMouseEvent&) {
    hide(); // the input is consumed
}

void CSplashScreenEx::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (m_picture.IsOk()) {
        dc.DrawBitmap(m_picture, 0, 0);
    }
    if (!m_text.empty()) {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawLabel(m_text, wxRect(0, 0, m_picture.GetWidth(), m_picture.GetHeight()), wxALIGN_CENTER);
    }
}
