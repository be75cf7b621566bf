#pragma once
// The program code bound to each lobby page: the hidden level buttons browse the levels reached,
// and the hidden store button opens the store page the page names in "storeLink". The lobby page
// gets no script object.

#include "online/pages/HtmlInputElementRef.h"
#include "online/pages/HtmlPageEventHost.h"

#include <functional>
#include <string>

class HtmlEventSource;

class WubNovaWarPageHost final : public HtmlPageEventHost {
public:
    static constexpr char levelUpButton[] = "hiddenLevelUpButton";
    static constexpr char levelDownButton[] = "hiddenLevelDownButton";
    static constexpr char storeButton[] = "hiddenStoreButton";
    static constexpr char storeLinkInput[] = "storeLink";

    // changeLevel takes the direction (0 up, 1 down); openStore the value of "storeLink".
    WubNovaWarPageHost(std::function<void(int direction)> changeLevel,
                       std::function<void(const std::string&)> openStore);
    ~WubNovaWarPageHost() override;

    void bindElements() override;
    void onElementClicked() override;

private:
    static void onLevelUpClick(HtmlEventSource& owner);
    static void onLevelDownClick(HtmlEventSource& owner);

    std::function<void(int direction)> m_changeLevel;
    std::function<void(const std::string&)> m_openStore;
    HtmlInputElementRef m_storeLinkRef;
};
