#pragma once
// A dialog built from one of the application's dialog templates: window style from the template,
// client size and control rectangles from its dialog units, its font, Hebrew twins mirrored.
// OK (id 1) and Cancel (id 2, also Escape) end it; a modeless one goes away when it ends.

#include "hub/dialogs/DialogUnits.h"
#include "resources/DialogTemplate.h"

#include <wx/dialog.h>

#include <utility>
#include <vector>

class wxCheckBox;

class TemplateDialog : public wxDialog {
public:
    // The dialog's window with the template's controls, not shown. Throws std::invalid_argument
    // for a template id that does not exist. extraStyle is added to the template's window style.
    TemplateDialog(int templateId, wxWindow* parent, long extraStyle = 0);

    const resources::DialogTemplate& dialogTemplate() const { return m_template; }
    const DialogUnits& units() const { return m_units; }

    // A template rectangle in client pixels, mirrored in a right-to-left template.
    wxRect toPixels(int x, int y, int width, int height) const;

    // The check box of a template id, or null.
    wxCheckBox* checkBox(int id) const;

    // Ends the dialog: a modal run returns result; a modeless dialog is destroyed.
    void endDialog(int result);

    // The dialog's data exchange: the check box of that id shows state (0 or 1) and gives it
    // back when the data is taken from the window. The state must outlive the dialog's window.
    void bindCheckBox(int id, int& state);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Controls stay where the template puts them: a top-level window would otherwise stretch a
    // single child over its whole client area.
    bool Layout() override;

protected:
    // OK: TransferDataFromWindow, then endDialog(1).
    virtual void onOk();
    // Cancel and Escape: endDialog(2), nothing transferred.
    virtual void onCancel();

private:
    void createControls();

    resources::DialogTemplate m_template;
    DialogUnits m_units;
    std::vector<std::pair<int, int*>> m_checkBoxStates;
};
