#pragma once
// A dialog that shows one address in a page control above a strip that keeps its buttons: the
// banner, the series-complete page, the starter help and the multiplayer starter help.

#include "hub/dialogs/HtmlCtrl.h"
#include "hub/dialogs/TemplateDialog.h"

#include <string>

class HtmlDialog : public TemplateDialog {
public:
    enum class Kind { banner, seriesComplete, starterHelp, mpStarterHelp };

    // What tells the kinds apart.
    struct KindInfo {
        int englishTemplate;
        int hebrewTemplate;
        const char* controlName;
        int bottomStrip; // pixels below the page control
        bool noHistory;
        bool remembersTick; // OK stores the check box (acceptAndRemember)
    };
    static const KindInfo& info(Kind kind);

    static constexpr const char* mpStarterHelpShownKey = "MPStarterHelpShown";

    // The dialog of the kind in the language's template, with its page control; navigates to the
    // address unless it is empty. Shown by the caller, modally or not.
    HtmlDialog(Kind kind, const std::string& address, wxWindow* parent, bool hebrew,
               const HtmlCtrl::PageWindowFactory& pages = HtmlCtrl::webKitPages());

    Kind kind() const { return m_kind; }
    const std::string& address() const { return m_address; }
    HtmlCtrl& htmlCtrl() { return m_html; }
    // The check box's state after the last transfer from the window (0 at the start).
    int ticked() const { return m_ticked; }

    // The multiplayer starter help's OK: transfer, close, then the profile's InstallUS value
    // MPStarterHelpShown := 0 when the box is ticked (show the help again), else 1.
    void acceptAndRemember();

protected:
    void onOk() override;

private:
    Kind m_kind;
    int m_ticked {0};
    std::string m_address;
    HtmlCtrl m_html;
};
