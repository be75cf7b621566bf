#pragma once
// A character picked or offered in the tree, with its tree item. It lets go of both when the
// character is deleted or the tree it was picked in goes (every "Main" skin load makes a new one).

// wx/weakref.h uses std::is_base_of without including its header.
#include <type_traits>

#include <wx/weakref.h>

#include <memory>
#include <string>

class CTreeViewDedu;
class TreeItem;
class Wub;

class TreePick {
public:
    TreePick() = default;
    // tree: the view the item belongs to; may be null when there is none.
    TreePick(Wub* wub, TreeItem* item, CTreeViewDedu* tree);

    // Null once the character or its tree has gone.
    Wub* wub() const;
    // Null unless the item is still one of its tree's items.
    TreeItem* item() const;
    bool isOf(const std::string& wubId) const;
    void clear() { *this = TreePick(); }

private:
    bool treeGone() const { return m_hadTree && m_tree.get() == nullptr; }

    Wub* m_wub {nullptr};
    std::weak_ptr<const void> m_wubLife;
    TreeItem* m_item {nullptr};
    wxWeakRef<CTreeViewDedu> m_tree;
    bool m_hadTree {false};
};
