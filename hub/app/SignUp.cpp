/*
 * Makes sure the profile holds an account: a stored user id ends the call at once, otherwise the
 * registration dialog runs and its id and password are stored. The dialog is a local object that
 * outlives its modal run, so its results can still be read afterwards.
 */
#include "hub/app/SignUp.h"

#include "hub/dialogs/UIRegistration.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "platform/PathJoin.h"
#include "platform/Profile.h"

namespace {

constexpr const char* installUS = platform::Profile::installUS;

} // namespace

bool signUp(GlobalControl& root, const SignUpWindows& windows) {
    if (!root.getProfileString(installUS, "User_id", "").empty()) {
        return true;
    }
    const std::string site = root.getProfileString(installUS, "homeSiteUrl", "");
    const std::string page =
        platform::fs::joinPath(root.getProfileString(installUS, "QuorvanaPath", ""),
                               root.cdInstallation() ? "CDregCD.html" : "CDreg.html", '/');

    UIRegistration::Installation installation;
    installation.cdInstallation = root.cdInstallation();
    installation.language = root.language();
    UIRegistration dialog(page, site, windows.parent, installation, windows.pages);
    // With no run function the dialog is not shown, and the check below reads the state it was
    // constructed with.
    if (windows.runModal) {
        windows.runModal(dialog);
    }
    // All three must hold; a result without an id or a password counts as no sign-up and writes
    // nothing.
    if (dialog.done() == 0 || dialog.userId().empty() || dialog.password().empty()) {
        return false;
    }
    platform::Profile& profile = root.profile();
    if (!profile.writeString(installUS, "User_id", dialog.userId()) ||
        !profile.writeString(installUS, "User_idChat", dialog.userId()) ||
        !profile.writeString(installUS, platform::Profile::passwordKey, dialog.password())) {
        logError("Sign-up: the new account could not be stored");
        return false;
    }
    return true;
}
