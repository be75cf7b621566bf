/*
 * Builds a template dialog whose kind picks one row of a table: templates, control name, strip
 * height, history and tick handling. The constructor lays the page control over the client area
 * above the strip, then navigates. OK takes the base class's path or, for a row that remembers its
 * tick, stores it in the profile.
 */
#include "hub/dialogs/HtmlDialog.h"

#include "resources/ResourceIds.h"

#include "core/settings/Log.h"
#include "platform/Profile.h"

#include <array>

const HtmlDialog::KindInfo& HtmlDialog::info(Kind kind) {
    using namespace resources;
    // The rows stand in the order of Kind, whose value is the index.
    static const std::array<KindInfo, 4> kinds = {{
        {bannerTemplate, bannerTemplate, "Message", 33, false, false},
        {seriesCompleteTemplate, seriesCompleteTemplate, "Message", 33, true, false},
        {starterHelpTemplate, starterHelpHebrewTemplate, "Help", 38, true, false},
        {mpStarterHelpTemplate, mpStarterHelpHebrewTemplate, "MpHelp", 47, true, true},
    }};
    return kinds.at(static_cast<std::size_t>(kind));
}

HtmlDialog::HtmlDialog(Kind kind, const std::string& address, wxWindow* parent, bool hebrew,
                       const HtmlCtrl::PageWindowFactory& pages)
    : TemplateDialog(hebrew ? info(kind).hebrewTemplate : info(kind).englishTemplate, parent), m_kind(kind),
      m_address(address) {
    const KindInfo& kindInfo = info(kind);
    const wxSize client = GetClientSize();
    // A client height of 300 with a strip of 38 leaves 262 for the page; a client area lower than
    // its strip gives 0, not a negative height.
    const wxRect area(0, 0, client.GetWidth(), std::max(0, client.GetHeight() - kindInfo.bottomStrip));
    m_html.create(this, kindInfo.controlName, resources::htmlControl, area, pages);
    if (!m_address.empty()) {
        m_html.navigate(m_address, kindInfo.noHistory);
    }
    bindCheckBox(resources::dontAskAgainCheckBox, m_ticked);
}

void HtmlDialog::onOk() {
    if (info(m_kind).remembersTick) {
        acceptAndRemember();
    } else {
        TemplateDialog::onOk();
    }
}

void HtmlDialog::acceptAndRemember() {
    // A failed transfer leaves the dialog open and the profile unchanged.
    if (!TransferDataFromWindow()) {
        return;
    }
    const int ticked = m_ticked;
    endDialog(resources::idOk); // a modeless dialog is gone after this: only locals from here on
    platform::Profile profile;
    if (!profile.writeInt(platform::Profile::installUS, mpStarterHelpShownKey, ticked != 0 ? 0 : 1)) {
        logError(std::string("The profile value ") + mpStarterHelpShownKey + " could not be written");
    }
}
