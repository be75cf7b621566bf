/*
 * Shows one shared pop-up with a picture and four texts, and hides it again. showCard stores the
 * texts, sets the window up if that has not happened yet, then loads the picture and shows the
 * card unless it is already visible. Hiding keeps the window and its set-up for the next showing.
 * m_visible is the state these methods share, and it changes together with the actual showing or
 * hiding. Painting uses the stored texts and the look, which is read once in the constructor.
 */
#include "hub/album/WubCard.h"

#include "hub/album/WubCardPicture.h"
#include "hub/drawing/WrappedText.h"
#include "hub/frame/SkinPicture.h"
#include "resources/ResourceIds.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <optional>

namespace {

// The weak reference clears itself when the window is destroyed. A plain pointer would dangle
// there; this way exists() turns false and instance() makes a new card.
wxWeakRef<WubCard>& theCard() {
    static wxWeakRef<WubCard> card;
    return card;
}

// The match is exact, lower case included. Any other word gives no alignment, and drawField then
// leaves the field undrawn.
std::optional<drawing::LineAlign> alignmentOf(const std::string& word) {
    if (word == "left") {
        return drawing::LineAlign::left;
    }
    if (word == "center") {
        return drawing::LineAlign::centre;
    }
    if (word == "right") {
        return drawing::LineAlign::right;
    }
    return std::nullopt;
}

// The part of the skin under a rectangle of the card; black where the skin does not reach.
platform::gfx::Image skinUnder(const wxBitmap& skin, const wxRect& area) {
    platform::gfx::Image part(area.width, area.height);
    if (!skin.IsOk()) {
        return part;
    }
    const platform::gfx::Image whole = skin::toImage(skin);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const int sx = area.x + x;
            const int sy = area.y + y;
            // The area may stick out of the skin on any side, so each pixel is checked before it
            // is read.
            if (sx >= 0 && sy >= 0 && sx < whole.width() && sy < whole.height()) {
                part.setArgb(x, y, whole.argb(sx, sy));
            }
        }
    }
    return part;
}

} // namespace

WubCard& WubCard::instance() {
    if (!theCard()) {
        theCard() = new WubCard();
    }
    return *theCard();
}

bool WubCard::exists() {
    return theCard().get() != nullptr;
}

// A tool window without a taskbar entry and without a parent: it floats over whatever shows.
WubCard::WubCard()
    : SkinnedDialog(resources::emptyPopupTemplate, nullptr,
                    wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxDIALOG_NO_PARENT),
      m_look(WubCardLook::read(settingsFile)),
      m_labelFont(
          WubCardLook::makeFont(m_look.labelFontName, m_look.labelFontWeight, m_look.labelFontHeight)),
      m_valueFont(
          WubCardLook::makeFont(m_look.valueFontName, m_look.valueFontWeight, m_look.valueFontHeight)) {
    SetBackgroundColour(m_look.background);
    Bind(wxEVT_PAINT, &WubCard::onPaint, this);
    // The picture's click arrives here too, because a command event travels from a child window up
    // to its parent.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { hideCard(); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { hideCard(); });
}

// The skin has to be loaded first, because skinUnder copies from bitmap().
void WubCard::setUpWindow() {
    loadSkinBitmap(m_look.skinFile);
    m_pictureButton = new WubCardPicture(this, pictureButtonId, m_look.picturePosition, m_look.pictureSize);
    m_pictureButton->SetBackgroundColour(m_look.background);
    m_pictureButton->setSourceSize(m_look.actualPictureSize);
    // The picture window covers the skin, so it gets a copy of the part it hides. With the default
    // place (30, 25), its pixel (0, 0) takes skin pixel (30, 25).
    m_pictureButton->setBeneath(skinUnder(bitmap(), wxRect(m_look.picturePosition, m_look.pictureSize)));
    setTransparency(m_look.transColor, true);
    m_created = true;
}

void WubCard::showCard(const std::string& pictureFile, const std::string& name, const std::string& weapon,
                       const std::string& shield, const std::string& time) {
    m_pictureFile = pictureFile;
    m_name = name;
    m_weapon = weapon;
    m_shield = shield;
    m_time = time;
    // This has to come before loadFile below, which needs the picture window that setUpWindow
    // makes.
    if (!m_created) {
        setUpWindow();
    }
    // The new name is already stored at this point, so hideFor compares with the latest call even
    // when the card was left as it is.
    if (m_visible) {
        return;
    }
    m_pictureButton->loadFile(m_pictureFile);
    // Placed as it is shown, not from its own paint; once more when shown, as GTK gives a window
    // that is not yet shown the size it had before.
    const wxRect place(m_look.position, m_look.size);
    SetSize(place);
    ShowWithoutActivating();
    SetSize(place);
    Refresh();
    m_visible = true;
}

void WubCard::hideFor(const std::string& name, bool hideOthers, bool hideAlways) {
    if (!m_visible) {
        return;
    }
    // Either flag is enough on its own. While "A" is stored, a call for "B" with both flags false
    // leaves the card up, and with hideOthers true it hides it.
    if (name == m_name || hideOthers || hideAlways) {
        Hide();
        m_visible = false;
    }
}

bool WubCard::hideCard() {
    if (m_visible) {
        Hide();
        m_visible = false;
    }
    return true;
}

void WubCard::onOk() {
    hideCard();
}

void WubCard::onCancel() {
    hideCard();
}

void WubCard::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    paintCard(dc);
}

void WubCard::paintCard(wxDC& dc) const {
    dc.SetBackground(wxBrush(m_look.background));
    dc.Clear();
    if (hasBitmap()) {
        dc.DrawBitmap(bitmap(), 0, 0);
    }
    // Without this, the text could be drawn on filled boxes that cover the skin.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    drawField(dc, m_look.nameField, m_name, m_labelFont, m_look.labelColor, m_look.nameAlignment);
    drawField(dc, m_look.shieldField, m_shield, m_valueFont, m_look.valueColor, m_look.paramAlignment);
    drawField(dc, m_look.weaponField, m_weapon, m_valueFont, m_look.valueColor, m_look.paramAlignment);
    drawField(dc, m_look.timeField, m_time, m_valueFont, m_look.valueColor, m_look.paramAlignment);
}

void WubCard::drawField(wxDC& dc, const wxRect& field, const std::string& text, const wxFont& font,
                        const wxColour& colour, const std::string& alignment) const {
    const std::optional<drawing::LineAlign> align = alignmentOf(alignment);
    if (!align) {
        return;
    }
    // Without its own font the field keeps the card's.
    dc.SetFont(font.IsOk() ? font : GetFont());
    dc.SetTextForeground(colour);
    drawing::drawWrappedText(dc, text, field, *align);
}
