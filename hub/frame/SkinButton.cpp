/*
 * Passes presses to the host by list position and pointer moves by name, and fills the four state
 * pictures by cutting one rectangle out of each source bitmap.
 */
#include "hub/frame/SkinButton.h"

#include "hub/frame/SkinButtonHost.h"

#include <algorithm>

SkinButton::SkinButton(wxWindow* parent, SkinButtonHost* host, std::string name, int listPosition,
                       const IniFile::Rect& rect)
    : HoverBitmapButton(parent, wxID_ANY, wxPoint(rect.left, rect.top),
                        wxSize(std::max(0, rect.right - rect.left), std::max(0, rect.bottom - rect.top))),
      m_host(host), m_name(std::move(name)), m_listPosition(listPosition), m_rect(rect) {
    SetName(wxString::FromUTF8(m_name));
    SetLabel(wxString::FromUTF8(m_name));
}

void SkinButton::cutStateImages(const IniFile::Rect& source, const wxBitmap& normal, const wxBitmap& hover,
                                const wxBitmap& pressed, const wxBitmap& disabled) {
    const wxRect area(source.left, source.top, source.right - source.left, source.bottom - source.top);
    const wxBitmap* sources[stateCount] = {&normal, &hover, &pressed, &disabled};
    for (int i = 0; i < stateCount; ++i) {
        const wxBitmap& from = *sources[i];
        // A source that is missing or does not hold the whole rectangle is passed over, and that
        // state keeps its earlier picture.
        if (from.IsOk() && area.width > 0 && area.height > 0 &&
            wxRect(0, 0, from.GetWidth(), from.GetHeight()).Contains(area)) {
            setStateBitmap(i, from.GetSubBitmap(area));
        }
    }
}

// This replaces the base behaviour, so no button command is sent.
void SkinButton::pressed() {
    if (m_host != nullptr) {
        m_host->PressButton(m_listPosition);
    }
}

void SkinButton::pointerMoved(const wxPoint& position) {
    if (m_host != nullptr) {
        m_host->onButtonHover(m_name, position.x, position.y);
    }
}
