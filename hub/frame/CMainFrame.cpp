/*
 * Runs the skinned main window: it loads a skin file, shapes the window from a mask picture, makes
 * the buttons and the tree, and hosts one active module at a time. m_buttons holds the frame's own
 * buttons first and the module's after them, with m_mainButtonCount marking the border, so a
 * module's buttons can be replaced alone. Button states are saved by list position when buttons
 * are destroyed and can be restored when new ones are made. A press is sent to the root as an
 * event carrying the button's name. The frame has no title bar, so it is dragged by its own
 * surface.
 */
#include "hub/frame/CMainFrame.h"

#include "hub/app/HubText.h"
#include "hub/frame/FrameCommandIds.h"
#include "hub/frame/HandlerEdge.h"
#include "hub/frame/SkinButton.h"
#include "hub/frame/SkinFile.h"
#include "hub/frame/SkinPicture.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/tree/CTreeViewDedu.h"

#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/audio/MediaPlayer.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/font.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <filesystem>

namespace {

// A missing or unreadable path counts as no file; the error code keeps the query from throwing.
bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::fs::resolvePath(path), error);
}

} // namespace

namespace {

// The running frame, for the functions the modules and the GUI event target call on it.
wxWeakRef<CMainFrame>& runningFrame() {
    // A weak reference becomes null by itself when the frame is destroyed, so running() does not
    // return a dangling pointer.
    static wxWeakRef<CMainFrame> frame;
    return frame;
}

} // namespace

CMainFrame* CMainFrame::running() {
    return runningFrame().get();
}

CMainFrame::CMainFrame(ModuleContext context, wxWindow* parent, ModuleRegistry* modules)
    : wxFrame(parent, wxID_ANY, "The Dedu", wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxFRAME_SHAPED | wxMINIMIZE_BOX | wxCLIP_CHILDREN),
      m_context(std::move(context)), m_modules(modules != nullptr ? modules : &ModuleRegistry::instance()),
      m_desktopTimer(this, frame_command::desktopTimer) {
    // wxAutoBufferedPaintDC requires this style: the paint handler covers the whole surface and
    // the background is not erased beforehand, which also avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMainFrame::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMainFrame::onLeftDown, this);
    Bind(wxEVT_MOTION, &CMainFrame::onMotion, this);
    Bind(wxEVT_LEFT_UP, &CMainFrame::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMainFrame::onCaptureLost, this);
    // The skin places every child itself: no layout on resizing.
    Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
    if (isFile(pressSoundFile)) {
        m_pressSound = pressSoundFile;
    }
    bindCommands();
    // Set before runCreation, because the modules created there may already ask for the running
    // frame.
    runningFrame() = this;
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive()) {
            takeKeyboard();
        }
        // Lets the toolkit carry on with its own activation handling.
        event.Skip();
    });
    runCreation();
}

CMainFrame::~CMainFrame() {
    // Desktop mode is ended first, while the module, the tree and the buttons still exist.
    if (m_desktopOn) {
        atHandlerEdge([this] { setDesktopMode(false); });
    }
    m_desktopTimer.Stop();
    // A window must not be destroyed while it holds the mouse capture.
    if (HasCapture()) {
        ReleaseMouse();
    }
    // The toolkit deletes a destroyed frame later, at program end after the root is gone: only
    // a root that still exists may be told.
    GlobalControl* root = m_context.root;
    // The order of these tests matters: the stored pointer is only compared with the current root,
    // and it is followed only once they are equal. A module that has since replaced this frame's
    // module in the root is left alone.
    if (root != nullptr && root == GlobalControl::current() && m_activeModule &&
        root->currentModule() == m_activeModule.get()) {
        root->setActiveModule(nullptr);
    }
    m_activeModule.reset();
    clearSkin();
}

// The module comes before the skin, because loadSkin ends by asking the active module for its
// buttons and client. An Exception from either step is logged and shown, and the frame then stays
// open with whatever was built so far; exceptions of other types pass on to the caller.
void CMainFrame::runCreation() {
    m_popupMenuId = m_context.isHebrew() ? hebrewPopupMenuId : popupMenuId;
    try {
        loadModule(m_context.starterModule);
        if (!m_context.skinFile.empty()) {
            setSkinFileName(m_context.skinFile);
            loadSkin("Main", false, true);
        }
    } catch (const Exception& error) {
        logError(error.text());
        platform::messageBox(error.text() + createErrorTail, createErrorCaption);
    }
}

void CMainFrame::loadSkin(const std::string& prefix, bool restoreStates, bool activateModule) {
    // With both counts at zero, the first new button gets position 0. The old buttons are still
    // removed in full, because clearSkin does not look at the counts.
    m_buttonCount = 0;
    m_mainButtonCount = 0;
    // Besides removing the old skin, this records the state of its buttons, which createButtons
    // reads back when restoreStates is set.
    clearSkin();

    IniFile skinFile(m_skinFileName);
    const std::string mainPicture = skinFile.readString(skin::screenSection, prefix, "");
    // A skin without a mask entry is shaped by its main picture.
    const std::string maskPicture = skinFile.readString(skin::screenSection, "Mask", mainPicture);
    const auto number = [&](const char* key, const char* otherwise) {
        return skin::skinNumber(skinFile.readString(skin::screenSection, key, otherwise));
    };
    m_reportRect = IniFile::Rect {number("ReportLeft", "0"), number("ReportTop", "0"),
                                  number("ReportRight", "0"), number("ReportBottom", "0")};
    m_reportFontName = skinFile.readString(skin::screenSection, "reportFontName", "Arial");
    m_reportFontHeight = number("reportFontH", "18");

    skin::convertSkinJpegPicturesOnce(skinFile);

    const std::string folder = skin::folderOf(m_skinFileName);
    const std::string maskPath = folder + maskPicture;
    // Both picture files are checked before the new window shape, buttons or tree are made.
    if (!isFile(maskPath)) {
        throw Exception(
            locatedError("MainFrm", 696, maskPath + " not found. Incorrect skin.ini or skin files"));
    }
    const std::string mainPath = folder + mainPicture;
    if (!isFile(mainPath)) {
        throw Exception(
            locatedError("MainFrm", 701, mainPath + " not found. Incorrect skin.ini or skin files"));
    }

    // If the file exists but cannot be read as a picture, m_background stays empty and onPaint
    // fills the window with black.
    if (const auto picture = skin::loadPicture(mainPath)) {
        m_background = skin::toBitmap(*picture);
    }
    const platform::gfx::Image mask = skin::loadPicture(maskPath).value_or(platform::gfx::Image());
    // The window takes its size from the mask, not from the main picture.
    SetSize(wxSize(mask.width(), mask.height()));
    raiseWhenShown();
    makeRegion(mask);

    createButtons(prefix, m_skinFileName, restoreStates);
    // From here on, buttons at or beyond this index belong to the module.
    m_mainButtonCount = m_buttonCount;
    // clearSkin has removed the tree, so a layout with another prefix runs without one and m_tree
    // stays null.
    if (platform::fs::equalsIgnoringCase(prefix, "Main")) {
        createTree(m_skinFileName);
    }
    if (activateModule) {
        activateModuleSkin(prefix, restoreStates);
    }
    if (!m_childMaximised) {
        // enableButton throws for an unknown name, so a layout loaded while the child is not
        // maximised must contain this button.
        enableButton(restoreButton, false);
    }
    raiseWhenShown();
    Refresh();
}

void CMainFrame::raiseWhenShown() {
    // GTK's raise also shows a hidden window: during start-up that would put the frame over
    // the splash before its time.
    if (IsShown()) {
        Raise();
    }
}

void CMainFrame::makeRegion(const platform::gfx::Image& mask) {
    const std::vector<IniFile::Rect> runs = skin::regionRuns(mask, skin::KeyColour {255, 255, 255}, 0);
    wxRegion region;
    for (const IniFile::Rect& run : runs) {
        // The right and bottom edges of a run are exclusive: a run from 10 to 14 is 4 pixels wide.
        region.Union(run.left, run.top, run.right - run.left, run.bottom - run.top);
    }
    // A mask without a single pixel of window would leave nothing to see or to click.
    if (runs.empty()) {
        platform::messageBox(regionFromPictureFailed, regionErrorCaption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::None);
    } else if (!SetShape(region)) {
        platform::messageBox(regionRefused, regionErrorCaption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::None);
    } else {
        // Stored only once the window has accepted the shape, so after a failure m_region keeps
        // its earlier value.
        m_region = region;
    }
    Refresh();
}

// Serves the frame's own buttons and, after them, the module's. Positions start at
// m_mainButtonCount, which is 0 while the frame's own are being made. Returns only the buttons
// made by this call; the toolkit owns them as children of the frame.
std::vector<SkinButton*> CMainFrame::createButtons(const std::string& prefix, const std::string& settingsFile,
                                                   bool restoreStates) {
    IniFile file(settingsFile);
    skin::convertJpegPicturesOnce(file);
    const std::string folder = skin::folderOf(settingsFile);
    std::vector<SkinButton*> created;
    int position = m_mainButtonCount;
    for (const SkinButtonSpec& entry : skin::readButtonList(file, prefix)) {
        // The origin shifts a module's buttons to its place in the frame: with origin (100, 50),
        // an entry at (20, 10) lands at (120, 60).
        const IniFile::Rect rect {entry.x + m_buttonOrigin.x, entry.y + m_buttonOrigin.y,
                                  entry.x + entry.w + m_buttonOrigin.x, entry.y + entry.h + m_buttonOrigin.y};
        auto* button = new SkinButton(this, this, entry.name, position, rect);
        for (int state = 0; state < HoverBitmapButton::stateCount; ++state) {
            // A missing picture leaves that state without one.
            button->loadStateBitmap(folder + entry.imageFile(state), state);
        }
        button->setTooltip(entry.tooltip, true);
        bool selected = entry.startsSelected();
        bool enabled = true;
        // States are matched by position, not by name. With 5 frame buttons, the module's third
        // button has position 7 and takes entry 7. Positions beyond the saved list keep the start
        // state from the skin. Both lists are always assigned the same size, so one test covers
        // both.
        if (restoreStates && position < static_cast<int>(m_savedSelected.size())) {
            selected = m_savedSelected[static_cast<std::size_t>(position)] != 0;
            enabled = m_savedEnabled[static_cast<std::size_t>(position)] != 0;
        }
        button->setSelected(selected);
        button->setSticky(selected);
        button->Enable(enabled);
        // Limits the index to the end of the list, since inserting beyond it would be undefined.
        const auto at = std::min(m_buttons.size(), static_cast<std::size_t>(position));
        m_buttons.insert(m_buttons.begin() + static_cast<std::ptrdiff_t>(at), button);
        created.push_back(button);
        ++position;
        ++m_buttonCount;
    }
    // An insertion shifts the buttons behind it, so all are renumbered; PressButton uses this
    // number as an index into m_buttons.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setListPosition(static_cast<int>(i));
    }
    return created;
}

// Removes either every button or only the module's, and saves the states of those removed for a
// later restore.
void CMainFrame::destroyButtons(bool all) {
    const std::size_t from = all ? 0 : static_cast<std::size_t>(std::max(0, m_mainButtonCount));
    // Returning early also protects the saved states. During loadSkin, clearSkin saves all
    // buttons; activateModuleSkin then calls this again when only the frame's own exist, and the
    // module's entries must survive until its new buttons read them.
    if (m_buttons.size() <= from) {
        return;
    }
    // The lists span all buttons so that an index equals a list position; entries for buttons that
    // stay remain 0.
    m_savedEnabled.assign(m_buttons.size(), 0);
    m_savedSelected.assign(m_buttons.size(), 0);
    for (std::size_t i = from; i < m_buttons.size(); ++i) {
        SkinButton* button = m_buttons[i];
        m_savedSelected[i] = button->isSelected() ? 1 : 0;
        // IsThisEnabled reads the button's own flag. IsEnabled would also report false while the
        // frame itself is disabled, for example behind a modal dialog, and that would be saved as
        // the button's state.
        m_savedEnabled[i] = button->IsThisEnabled() ? 1 : 0;
        // The press that led here may still be running in the button's own handler: it is
        // hidden now and deleted once the event loop is idle.
        button->Hide();
        if (wxTheApp != nullptr) {
            wxTheApp->ScheduleForDestruction(button);
        } else {
            button->Destroy();
        }
    }
    m_buttons.resize(from);
    m_buttonCount = static_cast<int>(m_buttons.size());
}

void CMainFrame::clearSkin() {
    m_background = wxBitmap();
    if (m_tree != nullptr) {
        m_tree->Destroy();
        m_tree = nullptr;
    }
    destroyButtons(true);
}

// Replaces any existing tree. The new one stays hidden until its colour and mode are set, so it
// does not appear half configured.
void CMainFrame::createTree(const std::string& skinFile) {
    if (m_tree != nullptr) {
        m_tree->Destroy();
        m_tree = nullptr;
    }
    const IniFile skin(skinFile);
    const IniFile::Rect place = skin::parseRectSpec(skin.readString("TREEINFO", "RECT_CORD", ""));
    const skin::Triple colour =
        skin::readSkinVector(skin, "TREEINFO", "TextColor", skin::Triple {250, 250, 250});
    m_tree = new CTreeViewDedu(
        this, wxRect(place.left, place.top, place.right - place.left, place.bottom - place.top),
        m_context.root);
    m_tree->Hide();
    m_tree->tree().setTextColour(wxColour(static_cast<unsigned char>(colour.a),
                                          static_cast<unsigned char>(colour.b),
                                          static_cast<unsigned char>(colour.c)));
    // A new tree knows nothing of a mode set earlier, so the remembered flag is applied again.
    m_tree->setExitOnly(m_exitOnly);
    m_tree->Show();
}

void CMainFrame::setExitOnly(bool exitOnly) {
    m_exitOnly = exitOnly;
    if (m_tree != nullptr) {
        m_tree->setExitOnly(exitOnly);
    }
}

// A name the registry does not know changes nothing, and the present module stays active.
// Otherwise the old module is destroyed before the new one is made, so the two do not exist side
// by side.
void CMainFrame::loadModule(const std::string& name) {
    if (m_modules->has(name)) {
        const bool album = platform::fs::equalsIgnoringCase(name, "Album");
        if (album) {
            traceLine("CMainFrame::loadModule");
        }
        GlobalControl* root = m_context.root;
        // The root must not name the old module once it is gone.
        if (root != nullptr && m_activeModule && root->currentModule() == m_activeModule.get()) {
            root->setActiveModule(nullptr);
        }
        m_activeModule.reset();
        m_activeModule = m_modules->create(name, m_context);
        if (m_activeModule) {
            // The window is made before the root learns of the module, so the root is not given
            // one without its window.
            m_activeModule->createWindow(*this);
            if (root != nullptr) {
                root->setActiveModule(m_activeModule.get());
            }
        }
        if (album) {
            traceLine("CMainFrame::loadModule-af");
        }
    }
    // The tutorial starts here once it exists (it is built with the desktop agent).
}

// Gives the active module its part of the skin. The old module buttons go even when no module is
// active.
void CMainFrame::activateModuleSkin(const std::string& prefix, bool restoreStates) {
    destroyButtons(false);
    if (!m_activeModule) {
        return;
    }
    // Non-zero only while the module makes its buttons: createButtons adds this offset, and the
    // reset afterwards keeps it from shifting the frame's own buttons at the next skin change.
    m_buttonOrigin = wxPoint(m_activeModule->buttonOriginX(), m_activeModule->buttonOriginY());
    const std::string settingsFile = skin::moduleSettingsFile(m_skinFileName, m_activeModule->moduleName());
    m_activeModule->createButtons(prefix, settingsFile, restoreStates);
    m_buttonOrigin = wxPoint(0, 0);
    m_activeModule->createClient(prefix, IniFile(settingsFile), restoreStates);
    if (GlobalControl* root = m_context.root) {
        // Sent only after the buttons and the client are in place, so receivers find the module
        // ready to use.
        LoadModuleEv loaded(m_activeModule->moduleName());
        root->execEvent(loaded);
    }
    if (m_tree != nullptr) {
        m_tree->clearArrivalMarks();
    }
}

void CMainFrame::PressButton(int listPosition) {
    traceLine("CMainFrame::PressButton");
    if (listPosition < 0 || listPosition >= static_cast<int>(m_buttons.size())) {
        return;
    }
    // Copied, because handling the event may change the skin and remove the button.
    const std::string name = m_buttons[static_cast<std::size_t>(listPosition)]->buttonName();
    // In exit-only mode, presses of all other buttons are dropped here without an event.
    if (m_exitOnly && name != exitButton) {
        return;
    }
    // Reached from the button's own mouse handler: nothing may unwind through the toolkit.
    atHandlerEdge([&] {
        ButtonPressedEv pressed(name);
        sendToRoot(pressed);
    });
}

void CMainFrame::onButtonHover(const std::string& /*name*/, int /*x*/, int /*y*/) {}

// The comparison is exact, including case, and the first match wins if a name occurs twice.
SkinButton* CMainFrame::findButton(const std::string& name) const {
    for (SkinButton* button : m_buttons) {
        if (button->buttonName() == name) {
            return button;
        }
    }
    return nullptr;
}

bool CMainFrame::isButtonSelected(const std::string& name) const {
    const SkinButton* button = findButton(name);
    return button != nullptr && button->isSelected();
}

// An unknown name is ignored here, while enableButton throws for one. The two queries answer false
// for it.
void CMainFrame::setButtonSelected(const std::string& name, bool selected) {
    if (SkinButton* button = findButton(name)) {
        button->setSelected(selected);
    }
}

bool CMainFrame::isButtonEnabled(const std::string& name) const {
    const SkinButton* button = findButton(name);
    return button != nullptr && button->IsThisEnabled();
}

void CMainFrame::enableButton(const std::string& name, bool enabled) {
    SkinButton* button = findButton(name);
    if (button == nullptr) {
        throw Exception(locatedError("MainFrm", 764, "Could not find button " + name));
    }
    button->Enable(enabled);
}

void CMainFrame::showMainFrameButton(const std::string& name, bool show) {
    if (SkinButton* button = findButton(name)) {
        button->Show(show);
    }
}

void CMainFrame::invalidateButtons() {
    for (SkinButton* button : m_buttons) {
        button->Refresh(false);
    }
}

// The frame is made without a border, so its position on screen is also the origin of its client
// area.
IniFile::Rect CMainFrame::toScreenRect(const IniFile::Rect& rect) const {
    const wxPoint origin = GetPosition();
    return IniFile::Rect {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                          rect.bottom + origin.y};
}

// Three allocated ids are shown as 2, while 0 and 1 both give 0, so the number does not fall below
// zero.
std::string CMainFrame::reportTextFor(int allocatedIds, const std::string& label) {
    // The installer registers one id of its own before any character.
    const int shown = allocatedIds >= 2 ? allocatedIds - 1 : 0;
    return std::to_string(shown) + " " + label;
}

void CMainFrame::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (m_background.IsOk()) {
        dc.DrawBitmap(m_background, 0, 0, false);
    } else {
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    drawReport(dc);
}

// The counter is asked at each paint, so a Refresh is enough to show a new number; without a
// counter the count is 0.
void CMainFrame::drawReport(wxDC& dc) {
    m_reportText = reportTextFor(m_collectionCounter ? m_collectionCounter() : 0,
                                 HubText::get(HubText::wubsNumber, m_context.getText));
    // A size with width 0 sets the height in pixels and lets the font choose the matching width.
    const wxFont font(
        wxFontInfo(wxSize(0, m_reportFontHeight)).FaceName(wxString::FromUTF8(m_reportFontName)).Bold());
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxWHITE);
    const wxString text = wxString::FromUTF8(m_reportText);
    const wxSize extent = dc.GetTextExtent(text);
    // Centres the text between the edges: for left 100, right 200 and a text 60 wide, x is (300 -
    // 60) / 2 = 120. A wider text sticks out equally on both sides.
    const int x = (m_reportRect.left + m_reportRect.right - extent.x) / 2;
    const int y = (m_reportRect.top + m_reportRect.bottom - extent.y) / 2;
    dc.DrawText(text, x, y);
}

void CMainFrame::takeKeyboard() {
    // Keys reach the frame's accelerators only through a window of the frame that has the
    // focus; without one (no tree in the layout, or a click on the frame's own surface) the
    // frame takes it itself.
    const wxWindow* focus = FindFocus();
    if (focus == nullptr || wxGetTopLevelParent(const_cast<wxWindow*>(focus)) != this) {
        // The qualified call gives the focus to the frame itself and bypasses overrides in derived
        // classes.
        wxWindow::SetFocus();
    }
}

void CMainFrame::onLeftDown(wxMouseEvent& event) {
    takeKeyboard();
    // The drag works in screen coordinates, because client coordinates shift with the window as it
    // moves under the pointer.
    m_drag.start(*this, ClientToScreen(event.GetPosition()));
    event.Skip(false);
}

void CMainFrame::onMotion(wxMouseEvent& event) {
    if (!m_drag.active()) {
        event.Skip();
        return;
    }
    Move(m_drag.target());
}

void CMainFrame::onLeftUp(wxMouseEvent& event) {
    if (!m_drag.active()) {
        event.Skip();
        return;
    }
    // The target is read while the drag is still active, before end closes it, and the frame then
    // moves there one last time.
    const wxPoint to = m_drag.target();
    m_drag.end(*this);
    Move(to);
    Show();
}

void CMainFrame::onCaptureLost(wxMouseCaptureLostEvent&) {
    // Once the capture is gone, no button release may arrive, so the drag is dropped here without
    // a final move. The toolkit expects a window that captures the mouse to handle this event.
    m_drag.cancel();
}
