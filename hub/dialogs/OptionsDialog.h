#pragma once
// The hub's options: the skin size of the main frame and the music and effects volumes of the
// arena game; the Hebrew layout also leads to the multiplayer options.

#include "hub/dialogs/OptionsRadioGroup.h"
#include "hub/dialogs/TemplateDialog.h"

#include <wx/weakref.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

class CMainFrame;

class OptionsDialog : public TemplateDialog {
public:
    // The skin folders of the three sizes, in the order of the radio group.
    static constexpr std::array<const char*, 3> skinFolders {"MirabelQV600_800", "MirabelClassicQV",
                                                             "MirabelQV1152_864"};
    static constexpr const char* arenaSettingsFile = "WUBNovaWar\\WUBNovaWar.ini";
    static constexpr const char* soundsSection = "Sounds";
    static constexpr const char* musicKey = "BackgroundVolume";
    // Every key that takes the effects volume, in the order they are written.
    static constexpr std::array<const char*, 19> effectKeys {
        "MissileFiredVolume",     "MissileHitWubNoWinVolume",
        "MissileHitWubWinVolume", "MissileHitObstacleVolume",
        "CockpitAddWubVolume",    "MeBumpObstacleVolume",
        "MeBumpWubVolume",        "MeBumpWorldBorderVolume",
        "MeCaptureWubVolume",     "WubReleasedVolume",
        "XplodeWeaponvolume",     "LaserVolume",
        "MachineGunVolume",       "ElectricVolume",
        "ShieldVolume",           "NitroVolume",
        "HomingMissileVolume",    "BrakesVolume",
        "MessageBitsVolume"};
    static constexpr double defaultVolume = 0.9;
    static constexpr int maxVolume = 10;
    // Tells a multiplayer client to leave the channel before the skin changes under it.
    static constexpr const char* leaveChannelLine = "PART #DEDU";
    static constexpr std::chrono::milliseconds leaveChannelWait {100};
    static constexpr const char* albumButton = "BUTTON_ALBUM";

    // templateId: the English or the Hebrew layout. The frame whose skin changes is the parent
    // when it is the main frame, else the running one; the root is the running one.
    OptionsDialog(int templateId, wxWindow* parent);

    // Skin size choice from the profile's skin file, volumes from the arena's settings file.
    void OnInitDialog();
    // OK: leaves the chat channel, switches the frame to the chosen skin size (an error on the
    // way is shown, not passed on), writes every volume, closes with OK.
    void applyAndClose();
    // Button 1028: the multiplayer options, only while the root holds a multiplayer client.
    void onMultiplayerOptions();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The radio position of a skin file name: a size's folder counts only after its first
    // character (a name that starts with the folder has no installation before it).
    static int skinSizeOf(const std::string& skinFileName);
    // A stored volume of 0..1 as a slider position 0..10, to the nearest.
    static int sliderPosition(double volume);

    // The data exchanged with the controls; -1: no skin size chosen.
    int skinSize {-1};
    int musicVolume {0};
    int effectsVolume {0};

protected:
    void onOk() override;

private:
    std::string arenaSettingsPath() const;

    wxWeakRef<CMainFrame> m_frame;
    std::unique_ptr<OptionsRadioGroup> m_skinSizes;
};
