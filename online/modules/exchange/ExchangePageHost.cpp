/*
 * Carries a deal from the page's hidden input to the callback given at construction, with the
 * click as the trigger.
 */
#include "online/modules/exchange/ExchangePageHost.h"

#include "online/modules/exchange/CSimpleAuto.h"

ExchangePageHost::ExchangePageHost(std::function<void(const std::string&)> setDealState)
    : m_setDealState(std::move(setDealState)), m_mainApp(std::make_shared<CSimpleAuto>()) {}

ExchangePageHost::~ExchangePageHost() = default;

void ExchangePageHost::bindElements() {
    bindElementClick(dealButton);
}

void ExchangePageHost::exposeScriptObjects() {
    putScriptProperty("mainApp", m_mainApp);
}

void ExchangePageHost::onElementClicked() {
    // Looked up at each click, so the text is that of the page's present input.
    findElement(m_radioRes, dealInput, 0);
    // The extra character is for the terminating zero.
    char value[HtmlInputElementRef::maxText + 1];
    m_radioRes.getText(value, HtmlInputElementRef::maxText);
    if (m_setDealState) {
        m_setDealState(value);
    }
}
