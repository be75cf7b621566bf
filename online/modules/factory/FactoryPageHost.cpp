/*
 * Links a click in the factory page to the callback given at construction, reading the link text
 * from the page at that moment.
 */
#include "online/modules/factory/FactoryPageHost.h"

#include "online/modules/factory/FactorySimpleAuto.h"

FactoryPageHost::FactoryPageHost(std::function<void(const std::string&)> openStore)
    : m_openStore(std::move(openStore)), m_mainApp(std::make_shared<FactorySimpleAuto>()) {}

FactoryPageHost::~FactoryPageHost() = default;

void FactoryPageHost::bindElements() {
    bindElementClick(storeButton);
}

void FactoryPageHost::exposeScriptObjects() {
    putScriptProperty("mainApp", m_mainApp);
}

void FactoryPageHost::onElementClicked() {
    findElement(m_storeLinkRef, storeLinkInput, 0);
    // One char more than the longest text leaves room for the terminating null.
    char value[HtmlInputElementRef::maxText + 1];
    m_storeLinkRef.getText(value, HtmlInputElementRef::maxText);
    if (m_openStore) {
        m_openStore(value);
    }
}
