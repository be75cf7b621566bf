/*
 * Builds a window from a dialog template, places its controls in dialog units and runs the OK,
 * Cancel and check box exchange. The constructor looks up the template, measures units from its
 * font, creates the window and then makes one control per template entry, each rectangle passing
 * through toPixels. Check box state lives in the caller's ints: bindCheckBox records their
 * addresses and the two Transfer methods copy values between them and the boxes. OK transfers
 * before it ends the dialog; Cancel, Escape and the window's close request end it without
 * transferring. Both paths meet in endDialog, which separates modal from modeless runs.
 */
#include "hub/dialogs/TemplateDialog.h"

#include "hub/dialogs/ResourcePictures.h"
#include "hub/dialogs/SkinProgressCtrl.h"
#include "hub/drawing/FontFaces.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <stdexcept>
#include <string>

namespace {

using resources::ControlKind;
using resources::DialogTemplate;

// Turns a failed lookup into an exception. It runs in the constructor's initialiser list, so an
// unknown id throws before a window has been created.
const DialogTemplate& templateOf(int id) {
    const DialogTemplate* found = resources::findDialogTemplate(id);
    if (found == nullptr) {
        throw std::invalid_argument("no dialog template " + std::to_string(id));
    }
    return *found;
}

// A caption takes precedence: the template's border flag is read only for a dialog without one.
long styleOf(const DialogTemplate& t) {
    if (t.hasCaption) {
        return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    }
    return t.border ? wxBORDER_SIMPLE : wxBORDER_NONE;
}

wxFont fontOf(const DialogTemplate& t) {
    return wxFont(wxFontInfo(t.fontPoints).FaceName(drawing::installedFace(t.fontFace)));
}

} // namespace

// The order of the members matters here: m_template is declared before m_units, whose initialiser
// reads it.
TemplateDialog::TemplateDialog(int templateId, wxWindow* parent, long extraStyle)
    : m_template(templateOf(templateId)), m_units(DialogUnits::ofFont(fontOf(m_template))) {
    Create(parent, wxID_ANY, wxString::FromUTF8(m_template.caption), wxDefaultPosition, wxDefaultSize,
           styleOf(m_template) | extraStyle);
    // This is the same font that m_units was measured with, and it is set before the children are
    // made so that they inherit it. A different font here would no longer fit the control
    // rectangles.
    SetFont(fontOf(m_template));
    SetClientSize(m_units.toPixelsX(m_template.width), m_units.toPixelsY(m_template.height));
    createControls();
    SetAffirmativeId(resources::idOk);
    SetEscapeId(resources::idCancel);
    // Bound on the dialog, so they run before the framework's own button handling.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, resources::idOk);
    // The lambda calls the virtual onCancel, so an override in a derived dialog is reached through
    // this binding as well. The same holds for onOk above.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); }, resources::idCancel);
    // The event is not skipped, so the toolkit's default close handling does not run and endDialog
    // alone decides how the window goes.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { onCancel(); });
}

// Mirrors in template units, before the conversion to pixels. In a right-to-left template 200
// units wide, a control at x 10 with width 50 moves to 200 - 10 - 50 = 140, which leaves the same
// 10 units free on the right.
wxRect TemplateDialog::toPixels(int x, int y, int width, int height) const {
    if (m_template.rightToLeft) {
        x = m_template.width - x - width;
    }
    return m_units.toPixels(x, y, width, height);
}

wxCheckBox* TemplateDialog::checkBox(int id) const {
    return dynamic_cast<wxCheckBox*>(FindWindow(id));
}

// Keeps only the address and changes nothing on screen; the box takes the state at the next
// TransferDataToWindow.
void TemplateDialog::bindCheckBox(int id, int& state) {
    m_checkBoxStates.emplace_back(id, &state);
}

// An id without a check box in the template is passed over, here and on the way back, so its state
// keeps its value.
bool TemplateDialog::TransferDataToWindow() {
    for (const auto& [id, state] : m_checkBoxStates) {
        if (wxCheckBox* box = checkBox(id)) {
            box->SetValue(*state != 0);
        }
    }
    return wxDialog::TransferDataToWindow();
}

bool TemplateDialog::TransferDataFromWindow() {
    for (const auto& [id, state] : m_checkBoxStates) {
        if (const wxCheckBox* box = checkBox(id)) {
            *state = box->GetValue() ? 1 : 0;
        }
    }
    return wxDialog::TransferDataFromWindow();
}

// EndModal only stops the modal loop, and the window remains for its owner to delete. A modeless
// dialog destroys itself, so the pointer to it must not be used afterwards.
void TemplateDialog::endDialog(int result) {
    if (IsModal()) {
        EndModal(result);
        return;
    }
    SetReturnCode(result);
    Destroy();
}

bool TemplateDialog::Layout() {
    return GetSizer() != nullptr ? wxDialog::Layout() : true;
}

// When validation or the transfer fails, the dialog stays open.
void TemplateDialog::onOk() {
    if (Validate() && TransferDataFromWindow()) {
        endDialog(resources::idOk);
    }
}

void TemplateDialog::onCancel() {
    endDialog(resources::idCancel);
}

void TemplateDialog::createControls() {
    const bool rtl = m_template.rightToLeft;
    // A right-to-left control mirrors its own alignment: "left" is where its text starts.
    const long textAlign = wxALIGN_LEFT;
    for (const resources::DialogControl& c : m_template.controls) {
        const wxRect r = toPixels(c.x, c.y, c.width, c.height);
        const wxString text = wxString::FromUTF8(c.text);
        // Controls with the shared static id get one chosen by the toolkit, so looking up a
        // template id cannot find them.
        const wxWindowID id = c.id == resources::idStatic ? wxID_ANY : c.id;
        wxWindow* made = nullptr;
        switch (c.kind) {
        case ControlKind::pushButton:
            made = new wxButton(this, id, text, r.GetPosition(), r.GetSize());
            break;
        case ControlKind::defaultButton: {
            auto* button = new wxButton(this, id, text, r.GetPosition(), r.GetSize());
            button->SetDefault();
            made = button;
            break;
        }
        case ControlKind::checkBox:
            made = new wxCheckBox(this, id, text, r.GetPosition(), r.GetSize(), rtl ? wxALIGN_RIGHT : 0);
            break;
        case ControlKind::radioButton:
            made = new wxRadioButton(this, id, text, r.GetPosition(), r.GetSize(),
                                     c.groupStart ? wxRB_GROUP : 0);
            break;
        case ControlKind::groupBox:
            made = new wxStaticBox(this, id, text, r.GetPosition(), r.GetSize());
            break;
        case ControlKind::label:
        case ControlKind::centredLabel: {
            const long align = c.kind == ControlKind::centredLabel
                                   ? static_cast<long>(wxALIGN_CENTRE_HORIZONTAL)
                                   : textAlign;
            auto* label =
                new wxStaticText(this, id, text, r.GetPosition(), r.GetSize(), align | wxST_NO_AUTORESIZE);
            // Breaks the text at the width of the rectangle; wxST_NO_AUTORESIZE keeps the label at
            // its template size while the text changes.
            label->Wrap(r.GetWidth());
            made = label;
            break;
        }
        case ControlKind::picture:
            // A picture entry carries its resource number as decimal text. std::stoi throws when
            // the text does not begin with a number.
            made = new wxStaticBitmap(this, id, resourcePicture(std::stoi(c.text)), r.GetPosition(),
                                      r.GetSize());
            break;
        case ControlKind::slider:
            made = new wxSlider(this, id, 0, 0, 10, r.GetPosition(), r.GetSize());
            break;
        case ControlKind::edit:
            made = new wxTextCtrl(this, id, text, r.GetPosition(), r.GetSize());
            break;
        case ControlKind::progressBar:
            made = new SkinProgressCtrl(this, id, r.GetPosition(), r.GetSize());
            break;
        }
        // Only the control's own direction is set here, because toPixels has already mirrored its
        // position.
        if (made != nullptr && rtl) {
            made->SetLayoutDirection(wxLayout_RightToLeft);
        }
    }
}
