/*
 * Connects clicks on three hidden page buttons to two callbacks: the level buttons pass a
 * direction, and the store button reads the link from the page at the moment of the click. An
 * empty callback is skipped.
 */
#include "arena/lobby/WubNovaWarPageHost.h"

WubNovaWarPageHost::WubNovaWarPageHost(std::function<void(int direction)> changeLevel,
                                       std::function<void(const std::string&)> openStore)
    : m_changeLevel(std::move(changeLevel)), m_openStore(std::move(openStore)) {}

// The store link's reference, a member, goes before the base part's page references.
WubNovaWarPageHost::~WubNovaWarPageHost() = default;

void WubNovaWarPageHost::bindElements() {
    bindElementClick(levelUpButton, &WubNovaWarPageHost::onLevelUpClick);
    bindElementClick(levelDownButton, &WubNovaWarPageHost::onLevelDownClick);
    bindElementClick(storeButton);
}

void WubNovaWarPageHost::onLevelUpClick(HtmlEventSource& owner) {
    // The handlers are static and get the host as its base type, so they may be bound only to a
    // WubNovaWarPageHost.
    auto& host = static_cast<WubNovaWarPageHost&>(owner);
    if (host.m_changeLevel) {
        host.m_changeLevel(0);
    }
}

void WubNovaWarPageHost::onLevelDownClick(HtmlEventSource& owner) {
    auto& host = static_cast<WubNovaWarPageHost&>(owner);
    if (host.m_changeLevel) {
        host.m_changeLevel(1);
    }
}

void WubNovaWarPageHost::onElementClicked() {
    findElement(m_storeLinkRef, storeLinkInput, 0);
    // One character more than the limit given to getText, for the closing zero.
    char value[HtmlInputElementRef::maxText + 1];
    m_storeLinkRef.getText(value, HtmlInputElementRef::maxText);
    if (m_openStore) {
        m_openStore(value);
    }
}
