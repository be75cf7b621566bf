#pragma once
// The program code bound to each factory page: publishes "mainApp" and, when the page clicks its
// hidden store button, opens the store page the page names in "storeLink".

#include "online/pages/HtmlInputElementRef.h"
#include "online/pages/HtmlPageEventHost.h"

#include <functional>
#include <memory>
#include <string>

class ScriptObject;

class FactoryPageHost final : public HtmlPageEventHost {
public:
    static constexpr char storeButton[] = "hiddenStoreButton";
    static constexpr char storeLinkInput[] = "storeLink";

    // openStore takes the value of "storeLink" at the click.
    explicit FactoryPageHost(std::function<void(const std::string&)> openStore);
    ~FactoryPageHost() override;

    void bindElements() override;
    void exposeScriptObjects() override;
    void onElementClicked() override;

private:
    std::function<void(const std::string&)> m_openStore;
    HtmlInputElementRef m_storeLinkRef;
    std::shared_ptr<ScriptObject> m_mainApp;
};
