/*
 * Shows a tree of owned items as a flat list of rows under self-drawn scroll bars. Changes to the
 * structure mark the row list stale, and it is rebuilt by the next query or paint that needs it.
 * The first row and the horizontal offset are shared with the bars: they are handed over, clamped
 * there and read back before drawing. A separate set of live item pointers lets the public calls
 * reject items that are gone, so that set, the current item and the tooltip item must be updated
 * before an item is destroyed.
 */
#include "hub/tree/TreeControl.h"

#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

constexpr int iconSize = 24;
constexpr int leftMargin = 2;
constexpr int iconTextGap = 4;
constexpr int wheelRows = 3;

// Comparing with the last sibling is enough, as the item is known to be in the list.
bool hasNextSibling(const TreeItem& item, const std::vector<std::unique_ptr<TreeItem>>& siblings) {
    return !siblings.empty() && siblings.back().get() != &item;
}

} // namespace

// The bars get two callbacks: one passes parts on for skinning, the other stores a new scroll
// position. wxWANTS_CHARS lets the window receive keys such as the arrows that dialogs otherwise
// use for navigation.
TreeControl::TreeControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
      m_textColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      m_bars(
          *this, [this](ScrollBarDrawRecord& record) { return drawScrollBarPart(record); },
          [this](int bar, int position) {
              if (bar == CoolScrollBars::vertical) {
                  m_topRow = position;
              } else {
                  m_xOffset = position;
              }
              Refresh();
          }) {
    // The buffered paint device context needs this style; the whole background is then drawn in
    // the paint handler, without a separate erase that would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TreeControl::onPaint, this);
    Bind(wxEVT_SIZE, &TreeControl::onSize, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION,
                             wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL}) {
        Bind(type, &TreeControl::onMouse, this);
    }
    Bind(wxEVT_KEY_DOWN, &TreeControl::onKey, this);
    Bind(wxEVT_SET_FOCUS, &TreeControl::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &TreeControl::onFocus, this);
}

TreeControl::~TreeControl() {
    // Nothing may reach the owner while the control goes.
    m_notices = {};
}

// A null parent means the top level, and an unknown parent yields null. The returned pointer stays
// valid while siblings are added, because the vectors hold owning pointers and growing them does
// not move the items.
TreeItem* TreeControl::insertItem(TreeItem* parent, const std::string& text, int image, int selectedImage,
                                  EventTarget* data) {
    if (parent != nullptr && !isItem(parent)) {
        return nullptr;
    }
    auto made = std::make_unique<TreeItem>(parent, text);
    made->m_image = image;
    made->m_selectedImage = selectedImage;
    made->m_data = data;
    TreeItem* item = made.get();
    (parent != nullptr ? parent->m_children : m_top).push_back(std::move(made));
    m_items.insert(item);
    // A closed branch gains a row of nothing visible; skip the work then.
    if (parent == nullptr || (parent->m_state & stateExpanded) != 0) {
        changed();
    }
    return item;
}

// Removes a whole subtree from the bookkeeping without destroying it. It has to run while the
// items still exist, since it walks their children. Losing the current item this way does not call
// selectionChanged.
void TreeControl::forget(TreeItem& item) {
    for (const auto& child : item.m_children) {
        forget(*child);
    }
    m_items.erase(&item);
    if (m_current == &item) {
        m_current = nullptr;
    }
    if (m_tipItem == &item) {
        m_tipItem = nullptr;
        UnsetToolTip();
    }
}

void TreeControl::deleteItem(TreeItem* item) {
    if (!isItem(item)) {
        return;
    }
    forget(*item);
    auto& siblings = item->m_parent != nullptr ? item->m_parent->m_children : m_top;
    const auto at =
        std::find_if(siblings.begin(), siblings.end(),
                     [item](const std::unique_ptr<TreeItem>& each) { return each.get() == item; });
    if (at != siblings.end()) {
        // Erasing the owning pointer destroys the item and all its descendants, so `item` must not
        // be used after this.
        siblings.erase(at);
    }
    changed();
}

void TreeControl::deleteAllItems() {
    m_top.clear();
    m_items.clear();
    m_current = nullptr;
    if (m_tipItem != nullptr) {
        m_tipItem = nullptr;
        UnsetToolTip();
    }
    m_topRow = 0;
    m_xOffset = 0;
    changed();
}

std::vector<TreeItem*> TreeControl::topItems() const {
    std::vector<TreeItem*> items;
    items.reserve(m_top.size());
    for (const auto& item : m_top) {
        items.push_back(item.get());
    }
    return items;
}

// Only a repaint is needed: icons take a fixed width whether or not an image is drawn, so no row
// changes its size.
void TreeControl::setItemImages(TreeItem& item, int image, int selectedImage) {
    item.m_image = image;
    item.m_selectedImage = selectedImage;
    Refresh();
}

void TreeControl::setItemImage(TreeItem& item, int image) {
    item.m_image = image;
    Refresh();
}

// Only bits in `mask` change: bits 0101 with state 0010 and mask 0011 become 0110. Flipping the
// expanded bit here changes the rows but, unlike expand, neither calls onItemExpanded nor moves
// the current item out of a closed branch.
void TreeControl::setItemState(TreeItem& item, unsigned state, unsigned mask) {
    const unsigned before = item.m_state;
    item.m_state = (item.m_state & ~mask) | (state & mask);
    if (((before ^ item.m_state) & stateExpanded) != 0) {
        changed();
    } else {
        Refresh();
    }
}

// Does nothing for an unknown item, an item without children or one already in the wanted state,
// so onItemExpanded follows real changes only. Closing keeps stateExpandedOnce set.
void TreeControl::expand(TreeItem& item, bool open) {
    if (!isItem(&item) || !item.hasChildren() || ((item.m_state & stateExpanded) != 0) == open) {
        return;
    }
    if (open) {
        item.m_state |= stateExpanded | stateExpandedOnce;
    } else {
        item.m_state &= ~stateExpanded;
        // A current item inside the closed branch moves up to the branch.
        for (TreeItem* at = m_current; at != nullptr; at = at->m_parent) {
            if (at->m_parent == &item) {
                selectItem(&item);
                break;
            }
        }
    }
    changed();
    onItemExpanded(item);
}

// Null clears the selection. The selected bit and m_current are changed together here, and the
// owner is told last, when both already hold the new item; selecting the current item again tells
// it nothing.
void TreeControl::selectItem(TreeItem* item) {
    if (item == m_current || (item != nullptr && !isItem(item))) {
        return;
    }
    if (m_current != nullptr) {
        m_current->m_state &= ~stateSelected;
    }
    m_current = item;
    if (item != nullptr) {
        item->m_state |= stateSelected;
        ensureVisible(*item);
    }
    Refresh();
    if (m_notices.selectionChanged) {
        m_notices.selectionChanged();
    }
}

// The list affects the row height and the text's start, so the layout is redone and not just
// repainted.
void TreeControl::setImageList(wxImageList* images) {
    m_images = images;
    changed();
}

void TreeControl::setTextColour(const wxColour& colour) {
    m_textColour = colour;
    Refresh();
}

bool TreeControl::SetFont(const wxFont& font) {
    const bool set = wxWindow::SetFont(font);
    // Every cached width depends on the font. The walk goes through the items themselves because
    // m_rows leaves out closed branches, whose widths would otherwise be wrong once opened.
    std::vector<TreeItem*> pending = topItems();
    while (!pending.empty()) {
        TreeItem* item = pending.back();
        pending.pop_back();
        item->m_textWidth = -1;
        for (const auto& child : item->m_children) {
            pending.push_back(child.get());
        }
    }
    changed();
    return set;
}

int TreeControl::rowHeight() const {
    // With images a row is at least 26 high, so a character height of 17 gives 26 with images and
    // 21 without.
    const int imageHeight = m_images != nullptr ? iconSize + 2 : 0;
    return std::max(imageHeight, GetCharHeight() + 4);
}

wxRect TreeControl::contentRect() const {
    return m_bars.contentRect();
}

// Counts whole rows: 100 pixels at 26 each give 3. The minimum of 1 keeps paging and scrolling
// moving in a very low window.
int TreeControl::visibleRowCount() const {
    return std::max(1, contentRect().height / std::max(1, rowHeight()));
}

// Many changes in a row ask for one repaint: the flag stays set until render clears it. The rows
// are marked stale each time, as a query between two changes may have rebuilt them.
void TreeControl::changed() {
    m_rowsValid = false;
    if (!m_refreshPending) {
        m_refreshPending = true;
        Refresh();
    }
}

// A negative width means "not measured yet"; measuring on first use spares the items in branches
// that were never opened.
int TreeControl::textWidth(TreeItem& item) const {
    if (item.m_textWidth < 0) {
        item.m_textWidth = GetTextExtent(wxString::FromUTF8(item.m_text)).GetWidth();
    }
    return item.m_textWidth;
}

// Flattens the open part of the tree into m_rows, depth first, with a stack instead of recursion,
// and finds the widest row on the way. It returns at once while the rows are valid, so queries can
// call it freely.
void TreeControl::layout() const {
    if (m_rowsValid) {
        return;
    }
    m_rows.clear();
    m_contentWidth = 0;
    const int textStart = leftMargin + (m_images != nullptr ? iconSize + iconTextGap : 0);
    struct Pending {
        TreeItem* item;
        int depth;
    };
    std::vector<Pending> pending;
    // Pushed in reverse because the stack returns the last one first. With A holding B and C,
    // followed by D, the stack takes D then A; popping an open A pushes C then B, and the rows
    // come out A, B, C, D.
    for (auto at = m_top.rbegin(); at != m_top.rend(); ++at) {
        pending.push_back({at->get(), 0});
    }
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        m_rows.push_back({next.item, next.depth});
        m_contentWidth =
            std::max(m_contentWidth, next.depth * indent + textStart + textWidth(*next.item) + leftMargin);
        if ((next.item->m_state & stateExpanded) != 0) {
            const auto& children = next.item->m_children;
            for (auto at = children.rbegin(); at != children.rend(); ++at) {
                pending.push_back({at->get(), next.depth + 1});
            }
        }
    }
    m_rowsValid = true;
}

void TreeControl::updateScrollBars() {
    layout();
    // Two passes: one bar can take the room that makes the other one needed.
    for (int pass = 0; pass < 2; ++pass) {
        const wxRect content = contentRect();
        const int rows = static_cast<int>(m_rows.size());
        // Range ends are inclusive, hence the minus one. The vertical bar counts rows and the
        // horizontal one pixels.
        m_bars.setScrollInfo(CoolScrollBars::vertical, 0, std::max(0, rows - 1), visibleRowCount(), m_topRow);
        m_bars.setScrollInfo(CoolScrollBars::horizontal, 0, std::max(0, m_contentWidth - 1), content.width,
                             m_xOffset);
    }
    // The bars clamp the positions, and reading them back keeps m_topRow within the rows after
    // some went away: with 10 rows and a page of 4, a top row of 9 becomes 6.
    m_topRow = m_bars.position(CoolScrollBars::vertical);
    m_xOffset = m_bars.position(CoolScrollBars::horizontal);
}

// A linear search that gives -1 for an item inside a closed branch as well as for an unknown one.
int TreeControl::rowOf(const TreeItem& item) const {
    layout();
    const auto at =
        std::find_if(m_rows.begin(), m_rows.end(), [&item](const Row& row) { return row.item == &item; });
    return at == m_rows.end() ? -1 : static_cast<int>(at - m_rows.begin());
}

// Empty only when the item has no row. A row scrolled out of view still gets a rectangle, which
// then lies outside the content.
std::optional<wxRect> TreeControl::itemRect(const TreeItem& item, bool textOnly) const {
    const int row = rowOf(item);
    if (row < 0) {
        return std::nullopt;
    }
    const wxRect content = contentRect();
    const int height = rowHeight();
    const wxRect full(content.x, content.y + (row - m_topRow) * height, content.width, height);
    if (!textOnly) {
        return full;
    }
    const int x = content.x - m_xOffset + m_rows[static_cast<std::size_t>(row)].depth * indent + leftMargin +
                  (m_images != nullptr ? iconSize + iconTextGap : 0);
    // The box reaches 2 pixels beyond the text on both sides; render adds the 2 back when it
    // places the text. The cast is there because measuring stores the width in the item.
    return wxRect(x - 2, full.y, textWidth(const_cast<TreeItem&>(item)) + 4, height);
}

TreeItem* TreeControl::firstVisible() const {
    layout();
    // The top row can lie past the end until updateScrollBars has clamped it, for example just
    // after a deletion.
    return m_topRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(m_topRow)].item
                                                      : nullptr;
}

TreeItem* TreeControl::nextVisible(const TreeItem& item) const {
    const int row = rowOf(item);
    if (row < 0 || row + 1 >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    return m_rows[static_cast<std::size_t>(row + 1)].item;
}

// The whole width of a row counts, not just its text. With top row 5 and rows of 26, a point 60
// pixels down gives 5 + 2 = row 7; points on the bars or below the last row give null.
TreeItem* TreeControl::hitTest(const wxPoint& point) const {
    layout();
    const wxRect content = contentRect();
    if (!content.Contains(point)) {
        return nullptr;
    }
    const int row = m_topRow + (point.y - content.y) / std::max(1, rowHeight());
    return row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)].item : nullptr;
}

void TreeControl::scrollToRow(int row) {
    layout();
    // The last allowed top row still fills the page: 30 rows with 10 showing stop at 20.
    const int last = std::max(0, static_cast<int>(m_rows.size()) - visibleRowCount());
    m_topRow = std::clamp(row, 0, last);
    updateScrollBars();
    Refresh();
}

// Opens every closed ancestor first, without calling onItemExpanded, since an item in a closed
// branch has no row to scroll to.
void TreeControl::ensureVisible(const TreeItem& item) {
    for (TreeItem* parent = item.m_parent; parent != nullptr; parent = parent->m_parent) {
        if ((parent->m_state & stateExpanded) == 0) {
            parent->m_state |= stateExpanded | stateExpandedOnce;
            changed();
        }
    }
    const int row = rowOf(item);
    const int page = visibleRowCount();
    if (row >= 0 && row < m_topRow) {
        scrollToRow(row);
    } else if (row >= m_topRow + page) {
        // Scrolls just far enough to make the row the last whole one: row 12 with a page of 5 puts
        // row 8 on top.
        scrollToRow(row - page + 1);
    }
}

void TreeControl::paintBackground(wxDC& dc, const wxRect& content) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(content);
}

void TreeControl::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

void TreeControl::render(wxDC& dc) {
    // Cleared before drawing, so a change made from here on can request another repaint.
    m_refreshPending = false;
    // Must come before the loop below: it rebuilds the rows and clamps m_topRow, which is the
    // loop's first index.
    updateScrollBars();
    const wxRect content = contentRect();
    dc.SetClippingRegion(content);
    paintBackground(dc, content);
    TreeCustomDraw stage;
    stage.dc = &dc;
    stage.rect = content;
    const int answer = onCustomDraw(stage);
    // The owner's answer for the whole control decides whether it is asked about single rows.
    const bool notifyItems = (answer & TreeCustomDraw::notifyItemDraw) != 0;
    dc.SetFont(GetFont());
    const int height = rowHeight();
    for (std::size_t row = static_cast<std::size_t>(m_topRow); row < m_rows.size(); ++row) {
        const int y = content.y + (static_cast<int>(row) - m_topRow) * height;
        // GetBottom is the last pixel inside, so a partly visible row is still drawn: with a
        // height of 100 and rows of 26, the row at 78 is painted and the one at 104 ends the loop.
        if (y >= content.GetBottom() + 1) {
            break;
        }
        const Row& each = m_rows[row];
        TreeCustomDraw record;
        record.drawStage = TreeCustomDraw::itemPrePaint;
        record.item = each.item;
        record.dc = &dc;
        record.rect = wxRect(content.x, y, content.width, height);
        const bool current = each.item == m_current;
        const bool focused = current && HasFocus();
        record.itemState = (current ? TreeCustomDraw::selected : 0u) | (focused ? TreeCustomDraw::focus : 0u);
        record.textColour = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : m_textColour;
        // An invalid colour stands for "no background", so the current row without focus gets no
        // highlight unless the owner sets one.
        record.textBackColour = focused ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : wxColour();
        // The record is filled in before this call, so the owner sees the default colours. With
        // skipDefault the row's lines, icon and text are all left to it.
        if (notifyItems && (onCustomDraw(record) & TreeCustomDraw::skipDefault) != 0) {
            continue;
        }
        paintRow(dc, each, y, content);
        // The row's text in the colours the owner chose.
        const std::optional<wxRect> text = itemRect(*each.item, true);
        if (text) {
            if (record.textBackColour.IsOk()) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(record.textBackColour));
                dc.DrawRectangle(*text);
            }
            dc.SetTextForeground(record.textColour);
            dc.DrawText(wxString::FromUTF8(each.item->m_text), text->x + 2,
                        y + (height - dc.GetCharHeight()) / 2);
        }
    }
    // The bars lie outside the content, so the clipping has to go before they can be painted.
    dc.DestroyClippingRegion();
    m_bars.paint(dc);
}

void TreeControl::paintRow(wxDC& dc, const Row& row, int y, const wxRect& content) {
    const int height = rowHeight();
    const int middle = y + height / 2;
    const int base = content.x - m_xOffset + leftMargin;
    const int x = base + row.depth * indent;
    // Lines join the children to their parent; none at the top level.
    if (row.depth > 0) {
        dc.SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_DOT));
        int depth = row.depth;
        // Climbs from the item to the top level, one column to the left per step, with `depth`
        // following `at`. Each column lies under the middle of the parent's icon.
        for (const TreeItem* at = row.item; at->m_parent != nullptr; at = at->m_parent, --depth) {
            const int lineX = base + (depth - 1) * indent + iconSize / 2;
            const bool more = hasNextSibling(*at, at->m_parent->m_children);
            if (at == row.item) {
                // A last child gets a line down to its middle only, forming a corner; with a
                // sibling below, the line runs on to meet the next row.
                dc.DrawLine(lineX, y, lineX, more ? y + height : middle);
                dc.DrawLine(lineX, middle, x, middle);
            } else if (more) {
                dc.DrawLine(lineX, y, lineX, y + height);
            }
        }
    }
    if (m_images != nullptr) {
        const int image = row.item == m_current ? row.item->m_selectedImage : row.item->m_image;
        // An index outside the list, such as -1, draws no icon, but the text keeps its place.
        if (image >= 0 && image < m_images->GetImageCount()) {
            m_images->Draw(image, dc, x, y + (height - iconSize) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        }
    }
}

void TreeControl::onSize(wxSizeEvent& event) {
    // A new size changes the page and the available width, so the bars' visibility and the scroll
    // positions are settled again before the repaint.
    updateScrollBars();
    Refresh();
    event.Skip();
}

void TreeControl::updateTip(const wxPoint& point) {
    TreeItem* item = hitTest(point);
    // The owner is asked for a tip only when the pointer reaches another item, not on each
    // movement.
    if (item == m_tipItem) {
        return;
    }
    m_tipItem = item;
    const std::string tip = item != nullptr ? onGetInfoTip(*item) : std::string();
    if (tip.empty()) {
        UnsetToolTip();
    } else {
        SetToolTip(wxString::FromUTF8(tip));
    }
}

// The bars see each event first, and one they use goes no further, so a press on a bar cannot also
// select a row.
void TreeControl::onMouse(wxMouseEvent& event) {
    if (m_bars.onMouse(event)) {
        return;
    }
    const wxPoint point = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        SetFocus();
        if (TreeItem* item = hitTest(point)) {
            selectItem(item);
        }
    } else if (type == wxEVT_LEFT_DCLICK) {
        TreeItem* item = hitTest(point);
        if (item == nullptr) {
            return;
        }
        selectItem(item);
        // A non-zero answer from the owner suppresses the opening or closing that a double click
        // does otherwise.
        const int answer = m_notices.doubleClicked ? m_notices.doubleClicked() : 0;
        // The owner may have rebuilt the tree meanwhile.
        if (answer == 0 && isItem(item)) {
            expand(*item, (item->m_state & stateExpanded) == 0);
        }
    } else if (type == wxEVT_MOTION) {
        updateTip(point);
    } else if (type == wxEVT_LEAVE_WINDOW) {
        // A point outside the content hits no item, which clears the tip.
        updateTip(wxPoint(-1, -1));
    } else if (type == wxEVT_MOUSEWHEEL) {
        const int delta = std::max(1, event.GetWheelDelta());
        // A positive rotation scrolls up: one notch of 120 with a delta of 120 moves 120 × 3 / 120
        // = 3 rows.
        scrollToRow(m_topRow - event.GetWheelRotation() * wheelRows / delta);
    }
    event.Skip();
}

void TreeControl::onKey(wxKeyEvent& event) {
    layout();
    const int rows = static_cast<int>(m_rows.size());
    // With no rows there is nothing to select, and the clamp in `go` needs an upper limit of at
    // least 0.
    if (rows == 0) {
        event.Skip();
        return;
    }
    // Without a current row this is -1, so Down goes to row 0 and Up is clamped there too.
    const int row = m_current != nullptr ? rowOf(*m_current) : -1;
    const auto go = [this, rows](int to) {
        selectItem(m_rows[static_cast<std::size_t>(std::clamp(to, 0, rows - 1))].item);
    };
    switch (event.GetKeyCode()) {
    case WXK_UP:
        go(row - 1);
        break;
    case WXK_DOWN:
        go(row + 1);
        break;
    case WXK_HOME:
        go(0);
        break;
    case WXK_END:
        go(rows - 1);
        break;
    case WXK_PAGEUP:
        go(row - visibleRowCount());
        break;
    case WXK_PAGEDOWN:
        go(row + visibleRowCount());
        break;
    case WXK_LEFT:
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        // Closes an open branch first; on a closed branch or a leaf the same key moves to the
        // parent, so repeated presses climb the tree.
        if (m_current != nullptr && (m_current->m_state & stateExpanded) != 0 && m_current->hasChildren()) {
            expand(*m_current, false);
        } else if (m_current != nullptr && m_current->m_parent != nullptr) {
            selectItem(m_current->m_parent);
        }
        break;
    case WXK_RIGHT:
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        if (m_current != nullptr && m_current->hasChildren()) {
            if ((m_current->m_state & stateExpanded) == 0) {
                expand(*m_current, true);
            } else if (event.GetKeyCode() == WXK_RIGHT) {
                selectItem(m_current->m_children.front().get());
            }
        }
        break;
    default:
        // Unhandled keys are passed on; the handled ones end here.
        event.Skip();
    }
}

void TreeControl::onFocus(wxFocusEvent& event) {
    // The highlight colours depend on the focus, so gaining or losing it needs a repaint.
    Refresh();
    event.Skip();
}
