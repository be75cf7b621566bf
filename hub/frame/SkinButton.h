#pragma once
// A skin button of the main frame: a HoverBitmapButton that knows its name, its position in the
// frame's button list and its rectangle, and reports presses and pointer moves to its host.

#include "hub/frame/HoverBitmapButton.h"

#include "core/settings/IniFile.h"

#include <string>

class SkinButtonHost;

class SkinButton : public HoverBitmapButton {
public:
    // rect: frame client coordinates; host may be null (presses then go nowhere).
    SkinButton(wxWindow* parent, SkinButtonHost* host, std::string name, int listPosition,
               const IniFile::Rect& rect);

    const std::string& buttonName() const { return m_name; }
    int listPosition() const { return m_listPosition; }
    void setListPosition(int position) { m_listPosition = position; }
    const IniFile::Rect& rect() const { return m_rect; }

    // Each state picture becomes the given rectangle cut out of the matching source picture.
    void cutStateImages(const IniFile::Rect& source, const wxBitmap& normal, const wxBitmap& hover,
                        const wxBitmap& pressed, const wxBitmap& disabled);

protected:
    void pressed() override;
    void pointerMoved(const wxPoint& position) override;

private:
    SkinButtonHost* m_host {nullptr};
    std::string m_name;
    int m_listPosition {0};
    IniFile::Rect m_rect;
};
