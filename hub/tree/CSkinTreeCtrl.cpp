/*
 * Draws a tree control with skin pictures: a background stretched over the content, a band behind
 * series rows and a picture for the scroll bar parts. Each setter stores its value and asks for a
 * repaint, and the painting code reads the stored values later. Stretched copies of the background
 * and band are cached and rebuilt when the size changes or a new picture is set. Row colours come
 * from onCustomDraw, and tip texts from the type of the Wub under a row.
 */
#include "hub/tree/CSkinTreeCtrl.h"

#include "hub/frame/SkinPicture.h"
#include "hub/tree/ScrollBarPartTable.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/tables/TableNames.h"

#include <wx/dc.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A file that cannot be loaded gives an invalid bitmap, which the painting code treats as having
// no picture.
wxBitmap bitmapFile(const std::string& file) {
    const auto picture = skin::loadPicture(file);
    return picture ? skin::toBitmap(*picture) : wxBitmap();
}

} // namespace

CSkinTreeCtrl::CSkinTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : TreeControl(parent, id, position, size) {}

bool CSkinTreeCtrl::loadBackground(const std::string& file) {
    return setBackgroundBitmap(bitmapFile(file));
}

bool CSkinTreeCtrl::loadBand(const std::string& file) {
    return setBandBitmap(bitmapFile(file));
}

bool CSkinTreeCtrl::setBackgroundBitmap(const wxBitmap& bitmap) {
    m_background = bitmap;
    // The cache is checked by size alone, so without this reset a new picture would keep showing
    // the old one until the control changed size.
    m_stretchedBackground = wxBitmap();
    Refresh();
    return true;
}

bool CSkinTreeCtrl::setBandBitmap(const wxBitmap& bitmap) {
    m_band = bitmap;
    m_stretchedBand = wxBitmap();
    Refresh();
    return true;
}

void CSkinTreeCtrl::loadScrollBarSkin(const std::string& file) {
    m_scrollBar = bitmapFile(file);
    Refresh();
}

void CSkinTreeCtrl::initScrollBars(int bars, int style) {
    scrollBars().setStyle(bars, style);
    scrollBars().setSize(CoolScrollBars::both, scrollBarSize, scrollBarSize);
    scrollBars().setMinThumbSize(CoolScrollBars::both, minThumbSize);
    Refresh();
}

void CSkinTreeCtrl::setColours(const wxColour& text, const wxColour& back) {
    m_textColour = text;
    m_backColour = back;
    Refresh();
}

// Shield "5", weapon "250" and time "30" give "Shield: 50", "Weapon: 2.50" and "Time: 30" on three
// lines. Text without a leading number counts as 0, and snprintf cuts the result to fit the
// buffer.
std::string CSkinTreeCtrl::infoTipText(const std::string& shield, const std::string& weapon,
                                       const std::string& time) {
    char text[128];
    std::snprintf(text, sizeof text, "Shield: %d\nWeapon: %.2f\nTime: %d", std::atoi(shield.c_str()) * 10,
                  static_cast<double>(static_cast<float>(std::atof(weapon.c_str()) / 100)),
                  std::atoi(time.c_str()));
    return text;
}

int CSkinTreeCtrl::onCustomDraw(TreeCustomDraw& record) {
    // Equal text and back colours switch the custom drawing off, as text in them would be
    // invisible.
    if (m_textColour == m_backColour) {
        return TreeCustomDraw::doDefault;
    }
    switch (record.drawStage) {
    case TreeCustomDraw::prePaint:
        return TreeCustomDraw::notifyItemDraw;
    case 0x30001:
        return 0x30;
    case 0x30002:
        return TreeCustomDraw::skipDefault;
    default:
        break;
    }
    // The tests below run in order and later ones override earlier results. A hot row that is
    // selected without focus ends with doDefault, and a row with focus ends with notifyPostPaint
    // whether selected or not. A checked row returns doDefault last of all, though colours set for
    // focus stay in the record.
    int result = TreeCustomDraw::doDefault;
    if ((record.itemState & TreeCustomDraw::hot) != 0) {
        result = TreeCustomDraw::notifyPostPaint;
    }
    // A selected row without focus is drawn like any other row; with focus it takes the skin's
    // colours below.
    if ((record.itemState & TreeCustomDraw::selected) != 0) {
        result = (record.itemState & TreeCustomDraw::focus) != 0 ? TreeCustomDraw::skipDefault
                                                                 : TreeCustomDraw::doDefault;
    }
    if ((record.itemState & TreeCustomDraw::focus) != 0) {
        record.textBackColour = m_backColour;
        record.textColour = m_textColour;
        result = TreeCustomDraw::notifyPostPaint;
    }
    if ((record.itemState & TreeCustomDraw::checked) != 0) {
        result = TreeCustomDraw::doDefault;
    }
    return result;
}

void CSkinTreeCtrl::onItemExpanded(TreeItem& item) {
    // Expanding moves the rows below, and the bands painted into the background have to move with
    // them.
    if (m_background.IsOk()) {
        Refresh();
    }
    setItemImage(item, (item.state() & stateExpanded) != 0 ? 1 : 0);
}

std::string CSkinTreeCtrl::onGetInfoTip(TreeItem& item) {
    EventTarget* data = item.data();
    // The name check must come before the cast to Wub, which is unchecked.
    if (data == nullptr || data->name() != "Wub") {
        return {};
    }
    const WubType* type = typeOf(static_cast<const Wub&>(*data));
    if (type == nullptr) {
        return {};
    }
    return infoTipText(type->getField(db::WUBTYPES::SHIELDENERGY), type->getField(db::WUBTYPES::WEAPONENERGY),
                       type->getField(db::WUBTYPES::TIMEENERGY));
}

int CSkinTreeCtrl::drawScrollBarPart(ScrollBarDrawRecord& record) {
    // The leading :: picks the free function; without it the member's own name would hide that
    // one.
    return ::drawScrollBarPart(record, m_scrollBar);
}

bool CSkinTreeCtrl::isSeriesRow(const TreeItem& item) {
    // The name test lets a series without children count as well.
    return item.hasChildren() || (item.data() != nullptr && item.data()->name() == "Series");
}

const wxBitmap& CSkinTreeCtrl::stretched(const wxBitmap& source, wxBitmap& cache, const wxSize& size) {
    // The cache knows only its size, not its source, so each source needs a cache of its own that
    // is cleared when the source changes. Scale needs positive sizes, so a side of 0 is raised to
    // 1.
    if (!cache.IsOk() || cache.GetSize() != size) {
        // A plain stretch, pixel for pixel, as the skin's pictures are drawn to be shown.
        cache = wxBitmap(
            source.ConvertToImage().Scale(std::max(1, size.x), std::max(1, size.y), wxIMAGE_QUALITY_NORMAL));
    }
    return cache;
}

void CSkinTreeCtrl::paintBackground(wxDC& dc, const wxRect& content) {
    if (!m_background.IsOk()) {
        TreeControl::paintBackground(dc, content);
        return;
    }
    // The background goes down first, since the bands are drawn on top of it.
    dc.DrawBitmap(stretched(m_background, m_stretchedBackground, content.GetSize()), content.GetTopLeft());
    if (!m_band.IsOk()) {
        return;
    }
    for (TreeItem* item = firstVisible(); item != nullptr; item = nextVisible(*item)) {
        const std::optional<wxRect> row = itemRect(*item, false);
        // Rows come from top to bottom, so the first one below the content ends the loop. With
        // content from y 0 and 100 high, GetBottom is 99: a row at 99 still gets its band and one
        // at 100 stops the loop.
        if (!row || row->y > content.GetBottom()) {
            break;
        }
        if (isSeriesRow(*item)) {
            dc.DrawBitmap(stretched(m_band, m_stretchedBand, row->GetSize()), row->GetTopLeft());
        }
    }
}
