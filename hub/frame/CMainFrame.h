#pragma once
// The hub's one top-level window: borderless, shaped by the skin's mask picture, painted with
// the skin's background and the collection count, holding the skin buttons and the active module.

#include "hub/frame/DesktopBinding.h"
#include "hub/frame/ExchangeCommandRules.h"
#include "hub/frame/PointerDrag.h"
#include "hub/frame/SkinButtonHost.h"
#include "hub/modules/Activity.h"
#include "hub/modules/ModuleContext.h"

#include "core/settings/IniFile.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/region.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTreeViewDedu;
class Event;
class GUIEventTarget;
class ModuleRegistry;
class SkinButton;
class wxDialog;

namespace platform::gfx {
class Image;
}
namespace platform::audio {
class MediaPlayer;
}

class CMainFrame : public wxFrame, public SkinButtonHost {
public:
    static constexpr int popupMenuId = 130;
    static constexpr int hebrewPopupMenuId = 132;
    static constexpr const char* exitButton = "BUTTON_EXIT";
    static constexpr const char* restoreButton = "BUTTON_RESTORE";
    // Added to the text of an error that ends the frame's creation.
    static constexpr const char* createErrorTail = "\nYou Might Want To Restart Or Reinstall DirectX";
    static constexpr const char* createErrorCaption = "MainFrame Create Error";
    // The shape failures, in the texts the hub has always shown.
    static constexpr const char* regionFromPictureFailed = "Resimden Region Oluşturulamadı";
    static constexpr const char* regionRefused = "Region Oluşturulamadı";
    static constexpr const char* regionErrorCaption = "Hata";
    static constexpr const char* pressSoundFile = "Press_Button.wav";
    static constexpr const char* preferencesItem = "&Preferences...";
    static constexpr int optionsTemplate = 146;
    static constexpr int hebrewOptionsTemplate = 166;
    static constexpr const char* noDialogText = "Dialog box could not be created!";
    static constexpr const char* toggleButton = "BUTTON_TOGGLE";
    static constexpr const char* tileButton = "BUTTON_TILE";
    static constexpr const char* arenaLobbyModule = "WubNovaWar";

    // Makes the options dialog of a template for the frame; null when it cannot be made.
    using OptionsDialogMaker = std::function<std::unique_ptr<wxDialog>(wxWindow& parent, int templateId)>;

    // Creates the window (not shown), loads the context's starter module and skin. Every module
    // the frame makes gets the same context. Errors on the way are logged and shown in a message
    // box; the frame exists in every case.
    explicit CMainFrame(ModuleContext context, wxWindow* parent = nullptr, ModuleRegistry* modules = nullptr);
    ~CMainFrame() override;

    // The frame of the running hub: the last one made that still exists; null without one.
    static CMainFrame* running();

    // The reaction to a pressed skin button, in its two passes.
    void handleButton(const std::string& name);
    // Desktop mode on or off (command 32780).
    void toggleDesktop();
    // Starts the active character's own agent program (command 32794).
    void launchAgent();
    // The viewers' module background on or off (command 32796).
    void toggleViewBackground();
    // The options dialog (command 32795).
    void showOptions();
    // The program's options dialog, until which showOptions says no dialog could be made.
    static void setOptionsDialogMaker(OptionsDialogMaker maker);

    // The reply to the single-instance query: 303 to a start of the agent alone (101), else
    // the registered "are you me" number.
    static int onAreYouMe(int query);

    // Commands that end in an event to the root.
    void startDemoScript();
    void requestDownload();
    void requestDesktop();
    void toggleConnection();
    void offerSelected();
    void makeDeal();
    // The exchange state of the GUI event target; all clear without one.
    ExchangeState exchangeState() const;
    bool commandEnabled(int commandId) const;
    bool commandChecked(int commandId) const;

    // Desktop mode: the switch to it waits for timer 1; it is on only with an available binding.
    void setDesktopMode(bool on);
    bool desktopPending() const { return m_desktopPending; }
    bool desktopOn() const { return m_desktopOn; }
    DesktopBinding& desktopBinding() { return m_desktopBinding; }
    bool viewBackground() const { return m_viewBackground; }
    // "Press_Button.wav" when it was in the working folder at construction, else empty.
    const std::string& pressSound() const { return m_pressSound; }

    // How BUTTON_EXIT ends the program; without one the toolkit's main loop is left.
    void setExitProgram(std::function<void(int code)> exitProgram) { m_exitProgram = std::move(exitProgram); }
    // The application's client flag, which a connection carries.
    void setClientFlag(bool client) { m_clientFlag = client; }

    // Loads the layout prefix ("Main" or "Toggle") of the skin file: picture, shape, report
    // area, frame buttons, then (when activate) the module's buttons and client area.
    virtual void loadSkin(const std::string& prefix, bool restoreStates, bool activateModule);
    void PressButton(int listPosition) override;
    void onButtonHover(const std::string& name, int x, int y) override;
    // Shapes the window to every pixel of the mask that is not pure white.
    virtual void makeRegion(const platform::gfx::Image& mask);

    // Creates the buttons of section prefix + "_BUTTONINFO" of the settings file, inserted at
    // the list positions from mainButtonCount on and shifted by the button origin.
    std::vector<SkinButton*> createButtons(const std::string& prefix, const std::string& settingsFile,
                                           bool restoreStates);
    // Saves the states of and destroys the module buttons, or every button when all.
    void destroyButtons(bool all);
    // Deletes the background and the tree and destroys every button.
    void clearSkin();
    // Makes the character tree again at the skin's [TREEINFO] place, in its text colour.
    void createTree(const std::string& skinFile);
    // The tree of the "Main" layout; null in the other layouts.
    CTreeViewDedu* treeView() const { return m_tree; }

    // Replaces the active module by a new module of that name (ignoring case); an unknown name
    // keeps the active module.
    void loadModule(const std::string& name);
    // Gives the active module its buttons and client area from its settings file.
    void activateModuleSkin(const std::string& prefix, bool restoreStates);

    // Button list queries by exact name.
    SkinButton* findButton(const std::string& name) const;
    bool isButtonSelected(const std::string& name) const;
    void setButtonSelected(const std::string& name, bool selected);
    bool isButtonEnabled(const std::string& name) const;
    // Throws Exception (MainFrm, line 764) for a name that is not in the list.
    void enableButton(const std::string& name, bool enabled);
    // Shows or hides a skin button; a name the current layout lacks is left alone (a skin need not
    // give a module every button).
    void showMainFrameButton(const std::string& name, bool show);
    void invalidateButtons();
    const std::vector<SkinButton*>& buttons() const { return m_buttons; }
    int mainButtonCount() const { return m_mainButtonCount; }

    // Also the tree's: while set, its double clicks open nothing.
    void setExitOnly(bool exitOnly);
    bool exitOnly() const { return m_exitOnly; }
    // Modules made from now on read their layout from this skin too.
    void setSkinFileName(const std::string& name) {
        m_skinFileName = name;
        m_context.skinFile = name;
    }
    const std::string& skinFileName() const { return m_skinFileName; }
    IniFile::Rect toScreenRect(const IniFile::Rect& rect) const;

    Activity* activeModule() const { return m_activeModule.get(); }
    const ModuleContext& moduleContext() const { return m_context; }
    int popupMenu() const { return m_popupMenuId; }
    const wxBitmap& background() const { return m_background; }
    // The shape given to the window; empty while the frame has no skin.
    const wxRegion& windowRegion() const { return m_region; }
    const IniFile::Rect& reportRect() const { return m_reportRect; }
    const std::string& reportText() const { return m_reportText; }
    // The number of character ids the package installer has registered.
    void setCollectionCounter(std::function<int()> counter) { m_collectionCounter = std::move(counter); }
    // Set while a viewer child frame is maximised; each skin load then leaves BUTTON_RESTORE on.
    void setChildMaximised(bool maximised) { m_childMaximised = maximised; }
    bool childMaximised() const { return m_childMaximised; }
    // The text of the report: the collection count less the installer's own id, and the label.
    static std::string reportTextFor(int allocatedIds, const std::string& label);

private:
    void runCreation();
    void bindCommands();
    // Binds a menu command whose handler runs at the handler edge.
    void bindCommand(int commandId, void (CMainFrame::*command)());
    void onRightDown(wxMouseEvent& event);
    void onDesktopTimer(wxTimerEvent& event);
    void firstButtonPass(const std::string& name, bool& skipSecondPass);
    void secondButtonPass(const std::string& name);
    void switchModule(const std::string& buttonName, const std::string& moduleName, bool selectButton);
    void toggleTreeLayout();
    void playPressSound();
    void showHelpPage();
    // The GUI event target when it is the program's own (a test may put another target there).
    GUIEventTarget* guiTarget() const;
    void sendToRoot(Event& event);
    std::string profileString(const std::string& section, const std::string& key,
                              const std::string& otherwise) const;
    void onPaint(wxPaintEvent& event);
    void drawReport(wxDC& dc);
    void takeKeyboard();
    void raiseWhenShown();
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);

    // Dragging moves the frame with the pointer: GTK cannot draw an outline on the screen.
    PointerDrag m_drag;
    std::vector<SkinButton*> m_buttons;
    int m_buttonCount {0};
    int m_mainButtonCount {0};
    // A child window: the frame's own destruction takes it.
    CTreeViewDedu* m_tree {nullptr};
    std::string m_skinFileName;
    wxBitmap m_background;
    int m_popupMenuId {0};
    bool m_exitOnly {false};
    std::unique_ptr<Activity> m_activeModule;
    wxPoint m_buttonOrigin {0, 0};
    std::vector<int> m_savedEnabled;
    std::vector<int> m_savedSelected;
    std::string m_reportText;
    std::string m_reportFontName {"arial"};
    IniFile::Rect m_reportRect;
    int m_reportFontHeight {18};
    wxRegion m_region;
    ModuleContext m_context;
    ModuleRegistry* m_modules {nullptr};
    std::function<int()> m_collectionCounter;
    bool m_childMaximised {false};
    std::string m_pressSound;
    std::unique_ptr<platform::audio::MediaPlayer> m_pressPlayer;
    bool m_viewBackground {false};
    bool m_desktopPending {false};
    bool m_desktopOn {false};
    DesktopBinding m_desktopBinding;
    wxTimer m_desktopTimer;
    std::function<void(int)> m_exitProgram;
    bool m_clientFlag {true};
};
