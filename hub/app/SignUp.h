#pragma once
// The account sign-up on a page's request: shows the sign-up dialog when the profile has no
// account yet and stores the account it brings back.

#include "hub/dialogs/HtmlCtrl.h"

#include <functional>

class GlobalControl;
class wxDialog;
class wxWindow;

// How the dialog is shown: its page windows, its modal run (ShowModal in the program) and its
// parent window (may be null).
struct SignUpWindows {
    HtmlCtrl::PageWindowFactory pages;
    std::function<int(wxDialog&)> runModal;
    wxWindow* parent {nullptr};
};

// True at once when the profile holds a `User_id`. Otherwise runs UIRegistration modally with the
// local first page ("CDreg.html", "CDregCD.html" on a CD installation, in `QuorvanaPath`) and the
// site `homeSiteUrl`; when it signed up, stores the user id as `User_id` and `User_idChat` and the
// password as `Password` (which the profile keeps in the credential store only) and returns true.
// False when the dialog ended without an account or a value could not be stored.
bool signUp(GlobalControl& root, const SignUpWindows& windows);
