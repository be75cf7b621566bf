#pragma once
// The program code bound to each market page: publishes "mainApp" and, when the page clicks its
// hidden button, reads the deal the user chose from the hidden input "radioRes".

#include "online/pages/HtmlInputElementRef.h"
#include "online/pages/HtmlPageEventHost.h"

#include <functional>
#include <memory>
#include <string>

class ScriptObject;

class ExchangePageHost final : public HtmlPageEventHost {
public:
    static constexpr char dealButton[] = "hiddenButton";
    static constexpr char dealInput[] = "radioRes";

    // setDealState takes the text of "radioRes" at the click.
    explicit ExchangePageHost(std::function<void(const std::string&)> setDealState);
    ~ExchangePageHost() override;

    void bindElements() override;
    void exposeScriptObjects() override;
    void onElementClicked() override;

private:
    std::function<void(const std::string&)> m_setDealState;
    HtmlInputElementRef m_radioRes;
    std::shared_ptr<ScriptObject> m_mainApp;
};
