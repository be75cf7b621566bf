/*
 * Loads, edits and stores the skin size and the two sound volumes. Opening the dialog reads the
 * skin file name from the profile and the volumes from the arena's settings file into fields,
 * which the transfer methods copy to and from the controls. OK works in a fixed order: transfer,
 * leave the channel, pause, switch the skin, write the volumes, close. The multiplayer button
 * opens a second dialog, whose values are stored on its own OK, whatever becomes of this one.
 */
#include "hub/dialogs/OptionsDialog.h"

#include "hub/dialogs/MultiplayerOptionsDialog.h"
#include "hub/frame/CMainFrame.h"
#include "hub/frame/HandlerEdge.h"

#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PathJoin.h"
#include "platform/Profile.h"
#include "resources/ResourceIds.h"

#include <wx/slider.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

wxSlider* sliderOf(const wxWindow& dialog, int id) {
    return dynamic_cast<wxSlider*>(dialog.FindWindow(id));
}

} // namespace

OptionsDialog::OptionsDialog(int templateId, wxWindow* parent) : TemplateDialog(templateId, parent) {
    auto* frame = dynamic_cast<CMainFrame*>(parent);
    // Held as a weak reference, which turns null when the frame is destroyed; it is therefore
    // tested again at use.
    m_frame = frame != nullptr ? frame : CMainFrame::running();
    m_skinSizes = std::make_unique<OptionsRadioGroup>(*this, std::vector<int> {resources::skinSize800Radio,
                                                                               resources::skinSize1024Radio,
                                                                               resources::skinSize1152Radio});
    // The event is not skipped, so handlers behind this one do not run and OnInitDialog makes the
    // transfer to the controls itself.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { atHandlerEdge([this] { onMultiplayerOptions(); }); },
        resources::multiplayerOptionsButton);
}

// Looks for the first two folders only: a path through "MirabelClassicQV" gives 1, while any name
// with neither folder, an empty one included, gives 2.
int OptionsDialog::skinSizeOf(const std::string& skinFileName) {
    for (int size = 0; size < 2; ++size) {
        if (skinFileName.find(skinFolders[static_cast<std::size_t>(size)], 1) != std::string::npos) {
            return size;
        }
    }
    return 2;
}

int OptionsDialog::sliderPosition(double volume) {
    // The stored value is read in single precision: 0.9 arrives as 0.89999998, whose whole
    // tenths would be 8.
    const long position = std::lround(volume * maxVolume);
    return static_cast<int>(std::clamp(position, 0L, static_cast<long>(maxVolume)));
}

std::string OptionsDialog::arenaSettingsPath() const {
    // Without a root the path starts at ".", the current directory.
    const GlobalControl* root = GlobalControl::current();
    return platform::fs::joinPath(root != nullptr ? root->installPath() : std::string("."),
                                  arenaSettingsFile);
}

void OptionsDialog::OnInitDialog() {
    const GlobalControl* root = GlobalControl::current();
    skinSize = skinSizeOf(
        root != nullptr ? root->getProfileString(platform::Profile::installUS, "SkinFullFileName", "") : "");
    const IniFile arena(arenaSettingsPath());
    musicVolume = sliderPosition(arena.readFloat(soundsSection, musicKey, defaultVolume));
    // One key stands for the whole list: applyAndClose writes the same value to each of them, so
    // keys that differed before become equal on OK.
    effectsVolume = sliderPosition(arena.readFloat(soundsSection, effectKeys.front(), defaultVolume));
    for (const int id : {resources::musicVolumeSlider, resources::effectsVolumeSlider}) {
        if (wxSlider* slider = sliderOf(*this, id)) {
            // Set before the transfer below, so that positions up to 10 fit the slider when they
            // arrive.
            slider->SetRange(0, maxVolume);
        }
    }
    TransferDataToWindow();
}

bool OptionsDialog::TransferDataToWindow() {
    m_skinSizes->show(skinSize);
    if (wxSlider* music = sliderOf(*this, resources::musicVolumeSlider)) {
        music->SetValue(musicVolume);
    }
    if (wxSlider* effects = sliderOf(*this, resources::effectsVolumeSlider)) {
        effects->SetValue(effectsVolume);
    }
    return TemplateDialog::TransferDataToWindow();
}

bool OptionsDialog::TransferDataFromWindow() {
    skinSize = m_skinSizes->choice();
    if (const wxSlider* music = sliderOf(*this, resources::musicVolumeSlider)) {
        musicVolume = music->GetValue();
    }
    if (const wxSlider* effects = sliderOf(*this, resources::effectsVolumeSlider)) {
        effectsVolume = effects->GetValue();
    }
    return TemplateDialog::TransferDataFromWindow();
}

void OptionsDialog::onOk() {
    applyAndClose();
}

void OptionsDialog::applyAndClose() {
    // A failed check or transfer leaves the dialog open, with nothing sent or written.
    if (!Validate() || !TransferDataFromWindow()) {
        return;
    }
    GlobalControl* root = GlobalControl::current();
    // The steps from here on have a guard each, so that an error in one does not keep the later
    // ones from running.
    atHandlerEdge([&] {
        if (root != nullptr) {
            TransmitChatMessageEv leave(leaveChannelLine, "");
            root->execEvent(leave);
        }
    });
    // Blocks this thread, giving the leave line a moment to take effect before the skin is
    // replaced.
    std::this_thread::sleep_for(leaveChannelWait);

    // With no size chosen (-1) the current skin stays, and the volumes are still written.
    if (skinSize >= 0 && skinSize < static_cast<int>(skinFolders.size())) {
        // A skin that fails to load is reported here; the volumes are still stored and the
        // dialog still closes.
        atHandlerEdge([&] {
            // Size 1 gives Skin\MirabelClassicQV\skin.ini below the install path.
            const std::string skinFile = platform::fs::joinPath(
                root != nullptr ? root->installPath() : std::string("."),
                std::string("Skin\\") + skinFolders[static_cast<std::size_t>(skinSize)] + "\\skin.ini");
            if (root != nullptr) {
                // Stored before the skin is loaded, so the profile names the chosen skin even when
                // loading it fails.
                root->writeProfileString(platform::Profile::installUS, "SkinFullFileName", skinFile);
            }
            if (CMainFrame* frame = m_frame.get()) {
                frame->setSkinFileName(skinFile);
                frame->loadSkin("Main", false, true);
                // A skin may start with the album button selected, and a selected button does
                // not switch: the album must be made again for the new layout's client area.
                frame->setButtonSelected(albumButton, false);
                frame->handleButton(albumButton);
            }
        });
    }

    atHandlerEdge([&] {
        IniFile arena(arenaSettingsPath());
        // Dividing by a double keeps the fraction: 7 gives 0.7, where whole-number division would
        // give 0.
        arena.writeString(soundsSection, musicKey, IniFile::formatFloat(musicVolume / double(maxVolume)));
        const std::string effects = IniFile::formatFloat(effectsVolume / double(maxVolume));
        for (const char* key : effectKeys) {
            arena.writeString(soundsSection, key, effects);
        }
    });
    endDialog(resources::idOk);
}

void OptionsDialog::onMultiplayerOptions() {
    GlobalControl* root = GlobalControl::current();
    if (root == nullptr || root->multiplayerClient() == nullptr) {
        return;
    }
    const char* section = platform::Profile::installUS;
    MultiplayerOptionsDialog dialog(this);
    // The last argument is the default for a value the profile lacks: no retrying, sound on, slow
    // sending.
    dialog.portText = root->getProfileString(section, "portNum", MultiplayerOptionsDialog::defaultPort);
    dialog.multiTry = root->getProfileInt(section, "MultiTryIRC", 0);
    dialog.soundConnect = root->getProfileInt(section, "SoundConnect", 1);
    dialog.sendSpeed = root->getProfileInt(section, "MPSENDSPEED", 0);
    const int result = dialog.ShowModal();
    // A result of -1 is reported in a box, while a cancelled dialog ends silently below.
    if (result == -1) {
        platform::messageBox(CMainFrame::noDialogText, "");
        return;
    }
    if (result != resources::idOk) {
        return;
    }
    // Reached after OK only, so cancelling leaves all four profile values as they were.
    root->writeProfileString(section, "MultiTryIRC", std::to_string(dialog.multiTry));
    root->writeProfileString(section, "SoundConnect", std::to_string(dialog.soundConnect));
    root->writeProfileString(section, "MPSENDSPEED", std::to_string(dialog.sendSpeed));
    root->writeProfileString(section, "portNum", dialog.portText);
}
