#pragma once
// The hub module "Demo": the arena plays itself in the module's frame. The factory picks four
// characters a side, a game of level 1 runs in a child window at the skin's TOGGLE_CORD, the
// camera flies the demo's path and the scripter plays "DemoScript.ini". Leaving the module ends
// the game and gives the user back the level reached.

#include "arena/parts/ArenaComponents.h"
#include "core/math/Vec3d.h"
#include "hub/modules/Activity.h"

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModuleRegistry;
class Scripter;
class StartDemoScriptEv;
class VGGame;
class Wub;
class WubType;
struct FactoryTypeRecord;

class Demo : public Activity {
public:
    static constexpr const char* name = "Demo";
    static constexpr const char* toggleButton = "BUTTON_TOGGLE";
    static constexpr const char* scriptFileName = "DemoScript.ini";
    static constexpr int charactersPerSide = 4;
    static constexpr int opponentLevel = 1;
    static constexpr int localLevel = 4;
    static constexpr std::int32_t windowStyle = 0x50800000;
    static constexpr std::int32_t windowId = 0xE900;
    static constexpr double defaultPathSeconds = 2.0;
    static constexpr int framePollMs = 50;

    // The camera's flight over the level: [CameraPath] of the demo script.
    struct CameraPath {
        std::vector<Vec3d> points;
        Vec3d lookAt;
        double seconds {defaultPathSeconds};
    };
    static CameraPath readCameraPath(const std::string& scriptPath);
    // "type*folder*L<i>*name+" for each answer.
    static std::string opponentList(const std::vector<FactoryTypeRecord>& answers);

    // components: the game's parts (the program's window maker on screen; stand-ins in tests).
    Demo(const ModuleContext& context, ArenaComponents components);
    ~Demo() override;

    // parts: the arena's parts every game of the module is made with (the window is added here).
    static void registerIn(ModuleRegistry& registry, const ArenaComponents& parts);

    void execEvent(Event& event) override;
    void createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                       bool restore) override;
    void createWindow(CMainFrame& frame) override;
    void createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) override;
    // The frame (or, in tests, any window) the game's window goes into.
    void setFrame(wxWindow* frame) { m_frame = frame; }

    void onStartDemoScriptEv(StartDemoScriptEv& event);

    VGGame* game() const { return m_game.get(); }
    Scripter* scripter() const { return m_scripter.get(); }
    const std::string& gameFolder() const { return m_gameFolder; }

private:
    // The factory's answer for a level, or none when it has none (logged) or fails (shown).
    std::optional<std::vector<FactoryTypeRecord>> askFactory(int level, int count);
    void makeLocalCharacters(const std::vector<FactoryTypeRecord>& answers);
    // Asks the factory for both sides and starts the game at toggleCord in the frame.
    void playDemo(const IniFile::Rect& toggleCord);
    void startGame(const std::string& opponents, const IniFile::Rect& toggleCord);
    void endGame();
    void relayoutFrame();

    ArenaComponents m_components;
    // Polls for the frame on the screen before a deferred start; stopped when the module goes.
    wxTimer m_waitForFrame;
    wxWeakRef<wxWindow> m_frame;
    std::string m_gameFolder;
    std::string m_gameName {"WUBNovaWar"};
    std::vector<std::unique_ptr<WubType>> m_types;
    std::vector<std::unique_ptr<Wub>> m_characters;
    std::unique_ptr<VGGame> m_game;
    // A child of the game while both exist.
    std::unique_ptr<Scripter> m_scripter;
};
