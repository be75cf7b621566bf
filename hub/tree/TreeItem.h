#pragma once
// One item of a TreeControl: its text, its two images, its state bits, the object it stands for
// and its children. Handles are plain pointers, valid until the control deletes the item.

#include <memory>
#include <string>
#include <vector>

class EventTarget;

class TreeItem {
public:
    TreeItem(TreeItem* parent, std::string text) : m_parent(parent), m_text(std::move(text)) {}
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    TreeItem* parent() const { return m_parent; }
    const std::string& text() const { return m_text; }
    int image() const { return m_image; }
    int selectedImage() const { return m_selectedImage; }
    unsigned state() const { return m_state; }
    EventTarget* data() const { return m_data; }
    bool hasChildren() const { return !m_children.empty(); }
    const std::vector<std::unique_ptr<TreeItem>>& children() const { return m_children; }

private:
    friend class TreeControl;

    TreeItem* m_parent {nullptr};
    std::vector<std::unique_ptr<TreeItem>> m_children;
    std::string m_text;
    int m_image {-1};
    int m_selectedImage {-1};
    unsigned m_state {0};
    EventTarget* m_data {nullptr};
    // The text's width in the control's font; -1 until measured.
    int m_textWidth {-1};
};
