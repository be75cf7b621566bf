#pragma once
// The base of every hub module: an event target with a module name and type, the language
// prefix of its pages and the origin of its skin buttons, read from the skin file.

#include "hub/modules/ModuleContext.h"

#include "core/events/EventTarget.h"
#include "core/settings/IniFile.h"

#include <string>

class CMainFrame;
class wxBitmap;
class wxWindow;

class Activity : public EventTarget {
public:
    enum Type { noModule = 0, album = 1, demo = 2, site = 3, factory = 4, exchange = 5, arenaLobby = 6 };

    // Reads the button origin from MODULE_BUTTONSINFO/ZERO_CORD of the context's skin file.
    explicit Activity(const ModuleContext& context);
    ~Activity() override;

    // A module handles events only through its own override.
    void execEvent(Event& /*event*/) override {}

    // Each module sends CreateButtonsEv with these values (sendCreateButtons).
    virtual void createButtons(const std::string& /*layoutPrefix*/, const std::string& /*settingsFile*/,
                               bool /*restore*/) {}
    virtual void onButton(const std::string& /*name*/) {}
    // Makes the module's window in the frame.
    virtual void createWindow(CMainFrame& /*frame*/) {}
    // Reads the module's client area from section CLIENTINFO.
    virtual void createClient(const std::string& /*layoutPrefix*/, const IniFile& /*settings*/,
                              bool /*restore*/) {}
    virtual const wxBitmap* getBackgroundBitmap() const { return nullptr; }
    virtual int getBackgroundWidth() const { return 0; }
    virtual int getBackgroundHeight() const { return 0; }

    wxWindow* moduleWindow() const { return m_moduleWindow; }
    const std::string& moduleName() const { return m_moduleName; }
    int buttonOriginX() const { return m_buttonOriginX; }
    int buttonOriginY() const { return m_buttonOriginY; }
    const std::string& languagePrefix() const { return m_languagePrefix; }
    int moduleType() const { return m_moduleType; }
    const ModuleContext& context() const { return m_context; }

protected:
    // CreateButtonsEv to the context's root, which has the frame create the buttons.
    void sendCreateButtons(const std::string& layoutPrefix, const std::string& settingsFile, bool restore);

    ModuleContext m_context;
    wxWindow* m_moduleWindow {nullptr};
    std::string m_moduleName;
    int m_buttonOriginX {0};
    int m_buttonOriginY {0};
    std::string m_languagePrefix;
    int m_moduleType {noModule};
};
