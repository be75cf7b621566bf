#include "hub/app/TreePick.h"

#include "hub/tree/CTreeViewDedu.h"

#include "core/catalogue/Wub.h"

TreePick::TreePick(Wub* wub, TreeItem* item, CTreeViewDedu* tree)
    : m_wub(wub), m_item(item), m_tree(tree), m_hadTree(tree != nullptr) {
    if (wub != nullptr) {
        m_wubLife = wub->lifeToken();
    }
}

Wub* TreePick::wub() const {
    if (m_wub == nullptr || m_wubLife.expired() || treeGone()) {
        return nullptr;
    }
    return m_wub;
}

TreeItem* TreePick::item() const {
    CTreeViewDedu* tree = m_tree.get();
    // The character may already be gone (an exchange removes it before the tree hears of it);
    // the item is then still the one to drop.
    if (tree == nullptr || !tree->tree().isItem(m_item)) {
        return nullptr;
    }
    return m_item;
}

bool TreePick::isOf(const std::string& wubId) const {
    const Wub* picked = wub();
    return picked != nullptr && picked->getId() == wubId;
}
