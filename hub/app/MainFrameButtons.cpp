/*
 * Reaches the main frame's buttons by name for callers that hold no frame, looking up the running
 * frame on each call. Without one, the setters do nothing and a button reads as not selected.
 */
#include "hub/app/MainFrameButtons.h"

#include "hub/app/CQuorvanaApp.h"
#include "hub/frame/CMainFrame.h"

void enableMainFrameButton(const std::string& name, bool enabled) {
    if (CMainFrame* frame = CMainFrame::running()) {
        frame->enableButton(name, enabled);
    }
}

bool isMainFrameButtonSelected(const std::string& name) {
    const CMainFrame* frame = CMainFrame::running();
    return frame != nullptr && frame->isButtonSelected(name);
}

void setMainFrameButtonSelected(const std::string& name, bool selected) {
    if (CMainFrame* frame = CMainFrame::running()) {
        frame->setButtonSelected(name, selected);
    }
}

bool flipMainFrameButton(const std::string& name) {
    const bool selected = !isMainFrameButtonSelected(name);
    setMainFrameButtonSelected(name, selected);
    // This is the state asked for, not one read back from the frame.
    return selected;
}

bool isAppReady() {
    // The application object is the hub's own only in the program; test programs have theirs.
    const auto* app = dynamic_cast<const CQuorvanaApp*>(wxApp::GetInstance());
    return app != nullptr && app->startup() != nullptr && app->startup()->ready();
}
