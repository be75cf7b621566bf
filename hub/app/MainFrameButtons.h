#pragma once
// The running main frame's skin buttons for the GUI event target and the hub modules, and the
// application's ready flag. Without a running frame they do nothing and answer false.

#include <string>

// Throws Exception for a name the frame does not have (as CMainFrame::enableButton).
void enableMainFrameButton(const std::string& name, bool enabled);
bool isMainFrameButtonSelected(const std::string& name);
void setMainFrameButtonSelected(const std::string& name, bool selected);
// Flips the button's selected state; answers the new state.
bool flipMainFrameButton(const std::string& name);
// Start-up has finished (AppStartup::ready of the running application).
bool isAppReady();
