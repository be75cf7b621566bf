#include "hub/dialogs/OptionsRadioGroup.h"

#include <wx/radiobut.h>

OptionsRadioGroup::OptionsRadioGroup(wxWindow& dialog, std::vector<int> ids)
    : m_dialog(dialog), m_ids(std::move(ids)) {
    // A radio button made without a group start joins the group of the last one made before it,
    // which is this group's last member when the dialog has no other group after it.
    m_none = new wxRadioButton(&m_dialog, wxID_ANY, "", wxDefaultPosition, wxSize(20, 20));
    m_none->Hide();
}

void OptionsRadioGroup::show(int choice) {
    if (choice >= 0 && choice < static_cast<int>(m_ids.size())) {
        if (wxRadioButton* chosen = button(m_ids[static_cast<std::size_t>(choice)])) {
            chosen->SetValue(true);
            return;
        }
    }
    m_none->SetValue(true);
}

int OptionsRadioGroup::choice() const {
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (const wxRadioButton* each = button(m_ids[i]); each != nullptr && each->GetValue()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

wxRadioButton* OptionsRadioGroup::button(int id) const {
    return dynamic_cast<wxRadioButton*>(m_dialog.FindWindow(id));
}
