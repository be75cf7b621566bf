#pragma once
// The data exchange of a radio group in the options dialogs: the choice is the position of the
// checked button among the group's ids, -1 when none of them is checked.

#include <vector>

class wxRadioButton;
class wxWindow;

class OptionsRadioGroup {
public:
    // The group of the dialog's radio buttons with these ids, in their order. Call it after the
    // dialog made its controls: it adds a hidden member to the group.
    OptionsRadioGroup(wxWindow& dialog, std::vector<int> ids);

    // Checks the button of that position; a choice without a button leaves every visible one
    // unchecked (a toolkit group always has one checked member: the hidden one takes it).
    void show(int choice);
    int choice() const;

private:
    wxRadioButton* button(int id) const;

    wxWindow& m_dialog;
    std::vector<int> m_ids;
    wxRadioButton* m_none {nullptr}; // a child of the dialog, which owns it
};
