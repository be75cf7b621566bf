// The main frame's commands and button actions.

#include "hub/frame/CMainFrame.h"

void CMainFrame::handleButton(const std::string& /*name*/) {}

void CMainFrame::toggleDesktop() {}

void CMainFrame::launchAgent() {}

void CMainFrame::toggleViewBackground() {}

void CMainFrame::showOptions() {}
