#pragma once
// A tree of items drawn by the hub itself, with the operations of the classic Windows tree
// control that the character tree relies on: items appended last under a parent, two images and
// state bits per item, a current item, item rectangles, hit tests, selection and double-click
// notices and info tips. Its scroll bars are self-drawn, so a skin can dress them. GTK's own
// tree cannot be painted over a picture, hence a control of our own.

#include "hub/tree/CoolScrollBars.h"
#include "hub/tree/TreeItem.h"

#include <wx/colour.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class wxImageList;

// What the control asks of its owner while it draws one stage of itself or of an item.
struct TreeCustomDraw {
    static constexpr std::uint32_t prePaint = 0x1;
    static constexpr std::uint32_t postPaint = 0x2;
    static constexpr std::uint32_t itemPrePaint = 0x10001;
    static constexpr std::uint32_t itemPostPaint = 0x10002;
    // Item state bits of a record.
    static constexpr unsigned selected = 0x1;
    static constexpr unsigned checked = 0x8;
    static constexpr unsigned focus = 0x10;
    static constexpr unsigned hot = 0x40;
    // Answers.
    static constexpr int doDefault = 0x0;
    static constexpr int skipDefault = 0x4;
    static constexpr int notifyPostPaint = 0x10;
    static constexpr int notifyItemDraw = 0x20;

    std::uint32_t drawStage {prePaint};
    unsigned itemState {0};
    TreeItem* item {nullptr};
    wxDC* dc {nullptr};
    wxRect rect;
    // The item's text colours; the owner may change them for this item.
    wxColour textColour;
    wxColour textBackColour;
};

class TreeControl : public wxWindow {
public:
    // Item state bits.
    static constexpr unsigned stateSelected = 0x2;
    static constexpr unsigned stateExpanded = 0x20;
    static constexpr unsigned stateExpandedOnce = 0x40;
    static constexpr unsigned stateImageMask = 0xF000;
    static constexpr int indent = 19;

    // What the control tells its owner. doubleClicked answers 0 to let the control toggle the
    // item's children, anything else to stop it.
    struct Notices {
        std::function<void()> selectionChanged;
        std::function<int()> doubleClicked;
    };

    TreeControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~TreeControl() override;

    // The owner's notices; an owner that goes before the control sets empty ones.
    void setNotices(Notices notices) { m_notices = std::move(notices); }

    // Appends an item under parent (null: at the top level).
    TreeItem* insertItem(TreeItem* parent, const std::string& text, int image, int selectedImage,
                         EventTarget* data);
    // Deletes the item and its children; a current item among them is cleared without notice.
    void deleteItem(TreeItem* item);
    void deleteAllItems();
    // True while the handle names an item of this control.
    bool isItem(const TreeItem* item) const { return item != nullptr && m_items.count(item) != 0; }

    std::vector<TreeItem*> topItems() const;
    std::size_t itemCount() const { return m_items.size(); }

    void setItemImages(TreeItem& item, int image, int selectedImage);
    void setItemImage(TreeItem& item, int image);
    void setItemData(TreeItem& item, EventTarget* data) { item.m_data = data; }
    void setItemState(TreeItem& item, unsigned state, unsigned mask);
    // Opens or closes the item's children and tells onItemExpanded.
    void expand(TreeItem& item, bool open);

    TreeItem* currentItem() const { return m_current; }
    // Makes the item current (null: no current item) and tells the owner when it changed.
    void selectItem(TreeItem* item);

    // Not owned; the owner keeps it alive while the control shows it.
    void setImageList(wxImageList* images);
    wxImageList* imageList() const { return m_images; }
    void setTextColour(const wxColour& colour);
    const wxColour& textColour() const { return m_textColour; }
    bool SetFont(const wxFont& font) override;

    // The item's row (or only its text) in client coordinates; none for an item in a closed
    // branch.
    std::optional<wxRect> itemRect(const TreeItem& item, bool textOnly) const;
    // The first item in view, and the next open item after one.
    TreeItem* firstVisible() const;
    TreeItem* nextVisible(const TreeItem& item) const;
    TreeItem* hitTest(const wxPoint& point) const;
    int rowHeight() const;
    // The client area less the scroll bars.
    wxRect contentRect() const;
    CoolScrollBars& scrollBars() { return m_bars; }
    int topRow() const { return m_topRow; }
    void scrollToRow(int row);
    void ensureVisible(const TreeItem& item);
    // Draws the whole control, as its paint handler does, into any drawing context.
    void render(wxDC& dc);
    // The tip shown for the item under the pointer; empty for none.
    std::string tipFor(TreeItem& item) { return onGetInfoTip(item); }

protected:
    // Paints the area behind the rows; the default fills it with the window colour.
    virtual void paintBackground(wxDC& dc, const wxRect& content);
    virtual int onCustomDraw(TreeCustomDraw& /*record*/) { return TreeCustomDraw::doDefault; }
    virtual void onItemExpanded(TreeItem& /*item*/) {}
    virtual std::string onGetInfoTip(TreeItem& /*item*/) { return {}; }
    // A part of a scroll bar; answering CoolScrollBars::drawSkipDefault means it is drawn.
    virtual int drawScrollBarPart(ScrollBarDrawRecord& /*record*/) { return 0; }

private:
    struct Row {
        TreeItem* item;
        int depth;
    };

    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onMouse(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void onFocus(wxFocusEvent& event);
    void changed();
    void layout() const;
    void updateScrollBars();
    void paintRow(wxDC& dc, const Row& row, int y, const wxRect& content);
    void updateTip(const wxPoint& point);
    int rowOf(const TreeItem& item) const;
    int visibleRowCount() const;
    void forget(TreeItem& item);
    int textWidth(TreeItem& item) const;

    std::vector<std::unique_ptr<TreeItem>> m_top;
    std::unordered_set<const TreeItem*> m_items;
    TreeItem* m_current {nullptr};
    wxImageList* m_images {nullptr};
    wxColour m_textColour;
    Notices m_notices;
    CoolScrollBars m_bars;
    int m_topRow {0};
    int m_xOffset {0};
    TreeItem* m_tipItem {nullptr};
    // The open rows, rebuilt on demand after a change.
    mutable std::vector<Row> m_rows;
    mutable bool m_rowsValid {false};
    mutable int m_contentWidth {0};
    bool m_refreshPending {false};
};
