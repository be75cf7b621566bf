// The options dialog on a main frame with the demo skins: what it shows from the profile and the
// arena's settings file, what OK changes and in which order, and the way to the multiplayer
// options.
#include "hub/dialogs/MultiplayerOptionsDialog.h"
#include "hub/dialogs/OptionsDialog.h"

#include "core/events/TravellingEvents.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "hub/frame/SkinButton.h"
#include "hub/frame/SkinFile.h"
#include "platform/PathJoin.h"
#include "resources/ResourceIds.h"

#include "../frame/FrameFixture.h"
#include "DialogFixture.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntilPumping;

// Notes every skin load in the list the test keeps; throws instead when told to.
class RecordingFrame : public CMainFrame {
public:
    // The frame keeps a reference to steps and passes on the address of modules, so both must
    // outlive it. The fixture holds them.
    RecordingFrame(ModuleContext context, ModuleRegistry& modules, std::vector<std::string>& steps)
        : CMainFrame(std::move(context), nullptr, &modules), m_steps(steps) {}

    // The entry is noted before the throw, so a failing load is listed too. It holds the file name
    // the frame has at the time of the call, which shows whether the new name was set before
    // loading.
    void loadSkin(const std::string& prefix, bool restoreStates, bool activateModule) override {
        m_steps.push_back("loadSkin " + prefix + " " + skinFileName());
        if (failingLoad) {
            throw Exception("the skin picture is missing");
        }
        CMainFrame::loadSkin(prefix, restoreStates, activateModule);
    }

    // Off at first, so the frame can be set up with a real skin; a test turns it on afterwards.
    bool failingLoad {false};

private:
    std::vector<std::string>& m_steps;
};

// The handler has finished when this returns, so a test can read its effects on the next line. If
// the handler opens a modal dialog, this returns only once that dialog has closed.
void press(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "control " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Runs the dialog modally while act looks at it and answers it.
int runModal(wxDialog& dialog, const std::function<void()>& act) {
    // The call is queued and runs once ShowModal has started handling events, so act sees the
    // dialog with its data filled in. Holding act by reference works because this function doesn't
    // return before the dialog closes. That makes it act's duty to press something that ends the
    // dialog.
    dialog.CallAfter([&] { act(); });
    return dialog.ShowModal();
}

int sliderValue(const wxWindow& dialog, int id) {
    const auto* slider = dynamic_cast<const wxSlider*>(dialog.FindWindow(id));
    // -100 lies outside the slider's range and differs from the -1 the tests start with, so a
    // missing slider can be told from an act that never ran.
    return slider != nullptr ? slider->GetValue() : -100;
}

// The id of the one checked radio button among ids, 0 when none is.
int checkedRadio(const wxWindow& dialog, std::initializer_list<int> ids) {
    // Ends as 0 for none, the id for exactly one and -1 for several. With two checked, the first
    // stores its id and the second finds it non-zero and stores -1, which no later button changes
    // back. Ids the layout doesn't have are skipped.
    int checked = 0;
    for (const int id : ids) {
        const auto* radio = dynamic_cast<const wxRadioButton*>(dialog.FindWindow(id));
        if (radio != nullptr && radio->GetValue()) {
            checked = checked == 0 ? id : -1;
        }
    }
    return checked;
}

// Reads the bytes as they are; a file that can't be opened gives an empty string.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own installation folder with the demo skins, and one list, steps, in which
// chat lines and skin loads land in the order they happen. A test calls makeRecordingFrame first,
// then opens the dialog on that frame.
class OptionsDialogTest : public frametest::FrameFixture {
protected:
    OptionsDialogTest() {
        // The folder for the arena's settings exists but has no file in it, so a test that doesn't
        // call writeSounds starts from the defaults.
        fs::create_directories(install / "WUBNovaWar");
        fs::copy(DEDU_DEMO_SKIN, install / "Skin", fs::copy_options::recursive);
        root->setPaths(install.string(), install.string());
        // Chat lines go into the same list as the frame's skin loads, because only a shared list
        // can show which came first. The id decides the event's type, and the cast relies on that.
        // An empty target leaves the bar at the end, as in "chat PART #DEDU|".
        guiDouble->also = [this](Event& event) {
            if (event.getId() == TransmitChatMessageEv::id) {
                const auto& chat = static_cast<TransmitChatMessageEv&>(event);
                steps.push_back("chat " + chat.chatLine + "|" + chat.target);
            }
        };
    }

    // The tests compare this string as it stands with the profile entry and with the frame's skin
    // file, so the spelling, separators included, has to match what the dialog builds.
    std::string skinPath(const char* folder) const {
        return platform::fs::joinPath(install.string(), std::string("Skin\\") + folder + "\\skin.ini");
    }

    // The profile entry comes first because the frame's context is made from root. The frame must
    // also be known to guiDouble before a module is activated on it.
    RecordingFrame& makeRecordingFrame(const std::string& skinFile) {
        root->writeProfileString("InstallUS", "SkinFullFileName", skinFile);
        auto* made = new RecordingFrame(ModuleContext::fromRoot(*root), modules, steps);
        frame = made;
        guiDouble->frame = frame;
        frame->activateModuleSkin("Main", false);
        // Drops what the setup itself recorded, so steps holds only what the dialog causes.
        steps.clear();
        return *made;
    }

    void writeSounds(const std::string& text) const {
        // Replaces the whole file. The stream is a temporary that closes at the end of the
        // statement, so the text is on disk before a dialog reads it.
        std::ofstream(install / "WUBNovaWar" / "WUBNovaWar.ini", std::ios::binary) << text;
    }

    std::string sound(const std::string& key) const {
        return IniFile((install / "WUBNovaWar" / "WUBNovaWar.ini").string())
            .readString("Sounds", key, "<none>");
    }

    std::string profileSkin() const { return root->getProfileString("InstallUS", "SkinFullFileName", ""); }

    // The base class's folder exists before this is set, and this is set before the constructor's
    // body uses it.
    const fs::path install {dir.path() / "install"};
    std::vector<std::string> steps;
};

TEST_F(OptionsDialogTest, OkUnchangedLeavesTheChannelReloadsTheSkinOpensTheAlbumAndRewritesEveryVolume) {
    const std::string classic = skinPath("MirabelClassicQV");
    RecordingFrame& main = makeRecordingFrame(classic);
    ASSERT_EQ(main.skinFileName(), classic);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(answers.asked().empty()) << answers.asked().front().text;
    // No settings file yet: both volumes show their default.
    OptionsDialog dialog(resources::optionsTemplate, &main);
    // -1 is no slider position and no button id, so an act that never ran fails the checks below.
    int shownMusic = -1;
    int shownEffects = -1;
    int shownSize = -1;
    const int result = runModal(dialog, [&] {
        shownMusic = sliderValue(dialog, resources::musicVolumeSlider);
        shownEffects = sliderValue(dialog, resources::effectsVolumeSlider);
        shownSize = checkedRadio(dialog, {resources::skinSize800Radio, resources::skinSize1024Radio,
                                          resources::skinSize1152Radio});
        press(dialog, resources::idOk);
    });

    EXPECT_EQ(result, resources::idOk);
    EXPECT_EQ(shownMusic, 9) << "the default 0.9";
    EXPECT_EQ(shownEffects, 9);
    EXPECT_EQ(shownSize, resources::skinSize1024Radio);
    // The channel is left before the skin changes.
    const std::vector<std::string> expectedSteps {"chat PART #DEDU|", "loadSkin Main " + classic};
    // Comparing the whole list also rules out a second load or a further chat line.
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_EQ(profileSkin(), classic);
    EXPECT_TRUE(main.isButtonSelected(OptionsDialog::albumButton));
    ASSERT_NE(main.activeModule(), nullptr);
    EXPECT_EQ(main.activeModule()->moduleName(), "Album");
    EXPECT_TRUE(answers.asked().empty()) << answers.asked().front().text;

    // All twenty keys, in their order, in the C locale's "%f".
    const std::string text = readText(install / "WUBNovaWar" / "WUBNovaWar.ini");
    // Each search starts where the previous key was found, which is what checks the order. After a
    // missing key the position is npos and nothing is found from there, so only the first key
    // reported is sure to be the culprit.
    std::size_t at = text.find("BackgroundVolume=0.900000");
    EXPECT_NE(at, std::string::npos) << text;
    for (const char* key : OptionsDialog::effectKeys) {
        const std::size_t next = text.find(std::string(key) + "=0.900000", at);
        EXPECT_NE(next, std::string::npos) << key << " missing or out of order in\n" << text;
        at = next;
    }
}

// The album made again after a size change lays its buttons out on the new skin: its first
// button sits at the new skin's module origin, not the old one's.
TEST_F(OptionsDialogTest, ANewSkinSizePutsTheAlbumButtonsOnTheNewLayout) {
    // Starts on the 800 skin, so choosing 1024 really changes the layout.
    RecordingFrame& main = makeRecordingFrame(skinPath("MirabelQV600_800"));
    OptionsDialog dialog(resources::optionsTemplate, &main);
    runModal(dialog, [&] {
        auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(resources::skinSize1024Radio));
        ASSERT_NE(radio, nullptr);
        // Setting a radio button from code sends no event, so the dialog has to read the buttons
        // when OK is pressed.
        radio->SetValue(true);
        press(dialog, resources::idOk);
    });

    ASSERT_EQ(main.skinFileName(), skinPath("MirabelClassicQV"));
    // Looked up only after the dialog has closed, because the buttons are made again with the new
    // skin and an earlier pointer would be stale.
    const SkinButton* first = main.findButton("BUTTON_PGUP");
    ASSERT_NE(first, nullptr);
    // The expected place is read from the skin's own file, so the test holds whatever numbers the
    // demo skin has there.
    const skin::Triple origin = skin::readSkinVector(IniFile(skinPath("MirabelClassicQV")),
                                                     "MODULE_BUTTONSINFO", "ZERO_CORD", skin::Triple {});
    EXPECT_EQ(first->GetPosition(), wxPoint(origin.a, origin.b));
}

TEST_F(OptionsDialogTest, SlidersShowTheStoredVolumesToTheNearestAndOkWritesThemBack) {
    struct Case {
        const char* file;
        int music, effects; // shown
        // Empty leaves the slider where the dialog put it; 0 is a real position and does move it.
        std::optional<int> moveMusicTo, moveEffectsTo;
        const char* musicWritten;
        const char* effectsWritten;
    };
    // What OK writes is the slider's position divided by ten, not the value read: 0.34 shows as 3
    // and is stored as 0.300000, 0.36 shows as 4 and becomes 0.400000. The last two cases move the
    // sliders to opposite ends, so a mix-up of the two would show.
    const Case cases[] = {
        // Read in single precision, 0.9 and 0.7 lie just below the tenth: not 8 and 6.
        {"[Sounds]\nBackgroundVolume=0.9\nMissileFiredVolume=0.7\n", 9, 7, {}, {}, "0.900000", "0.700000"},
        {"[Sounds]\nBackgroundVolume=0.34\nMissileFiredVolume=0.36\n", 3, 4, {}, {}, "0.300000", "0.400000"},
        // Out of range values stay on the slider's ends.
        {"[Sounds]\nBackgroundVolume=1.7\nMissileFiredVolume=-0.3\n", 10, 0, {}, {}, "1.000000", "0.000000"},
        {"[Sounds]\nBackgroundVolume=0.5\nMissileFiredVolume=0.5\n", 5, 5, 10, 0, "1.000000", "0.000000"},
        {"[Sounds]\nBackgroundVolume=0.5\nMissileFiredVolume=0.5\n", 5, 5, 0, 10, "0.000000", "1.000000"},
    };
    RecordingFrame& main = makeRecordingFrame(skinPath("MirabelQV600_800"));
    for (const Case& c : cases) {
        // Must come before the dialog is made, so that this case's values are the ones it shows.
        writeSounds(c.file);
        OptionsDialog dialog(resources::optionsTemplate, &main);
        int music = -1;
        int effects = -1;
        runModal(dialog, [&] {
            music = sliderValue(dialog, resources::musicVolumeSlider);
            effects = sliderValue(dialog, resources::effectsVolumeSlider);
            // The shown values are noted before anything moves, so they come from the file alone.
            if (c.moveMusicTo) {
                dynamic_cast<wxSlider*>(dialog.FindWindow(resources::musicVolumeSlider))
                    ->SetValue(*c.moveMusicTo);
            }
            if (c.moveEffectsTo) {
                dynamic_cast<wxSlider*>(dialog.FindWindow(resources::effectsVolumeSlider))
                    ->SetValue(*c.moveEffectsTo);
            }
            press(dialog, resources::idOk);
        });
        EXPECT_EQ(music, c.music) << c.file;
        EXPECT_EQ(effects, c.effects) << c.file;
        EXPECT_EQ(sound("BackgroundVolume"), c.musicWritten) << c.file;
        EXPECT_EQ(sound("MissileFiredVolume"), c.effectsWritten) << c.file;
        // This key is in none of the files above, so its value shows that the effects slider
        // writes the other effect keys too, not just the one it was read from.
        EXPECT_EQ(sound("MessageBitsVolume"), c.effectsWritten) << c.file;
    }
}

TEST_F(OptionsDialogTest, SkinSizeComesFromTheProfileAndNoChoiceLeavesTheSkinAlone) {
    struct Case {
        int templateId;
        std::string skinFile;
        int checked;         // 0: none of the buttons
        std::string afterOk; // the profile's skin file after OK
    };
    const std::string small = skinPath("MirabelQV600_800");
    const std::string classic = skinPath("MirabelClassicQV");
    const std::string large = skinPath("MirabelQV1152_864");
    // The 1152 button is also the fallback for a name that matches no size. An empty entry
    // therefore checks it, and OK then stores the large skin although the profile named none.
    const Case cases[] = {
        {resources::optionsTemplate, small, resources::skinSize800Radio, small},
        {resources::optionsTemplate, large, resources::skinSize1152Radio, large},
        // A name that starts with the folder has nothing before it: not the small size.
        {resources::optionsTemplate, "MirabelQV600_800\\skin.ini", resources::skinSize1152Radio, large},
        {resources::optionsTemplate, "", resources::skinSize1152Radio, large},
        {resources::optionsHebrewTemplate, classic, resources::skinSize1024Radio, classic},
        // The Hebrew layout has no third size: nothing is checked and OK keeps the skin.
        {resources::optionsHebrewTemplate, large, 0, large},
    };
    RecordingFrame& main = makeRecordingFrame(small);
    for (const Case& c : cases) {
        // Only the profile changes between cases, not the frame, so the checked button can't come
        // from the skin the frame has loaded.
        root->writeProfileString("InstallUS", "SkinFullFileName", c.skinFile);
        // Without this, a load recorded by an earlier case could count for this one.
        steps.clear();
        OptionsDialog dialog(c.templateId, &main);
        int checked = -1;
        runModal(dialog, [&] {
            checked = checkedRadio(dialog, {resources::skinSize800Radio, resources::skinSize1024Radio,
                                            resources::skinSize1152Radio});
            press(dialog, resources::idOk);
        });
        EXPECT_EQ(checked, c.checked) << c.templateId << " " << c.skinFile;
        EXPECT_EQ(profileSkin(), c.afterOk) << c.templateId << " " << c.skinFile;
        // Searches for one entry instead of comparing the list, since the chat line may stand
        // beside it. The entry must name the file expected after OK, so a load with the old name
        // doesn't count.
        const bool reloaded =
            std::find(steps.begin(), steps.end(), "loadSkin Main " + c.afterOk) != steps.end();
        // A checked size reloads even when it is the current one, as with small and small. With
        // nothing checked, as for the large skin in the Hebrew layout, no load may happen.
        EXPECT_EQ(reloaded, c.checked != 0) << c.templateId << " " << c.skinFile;
    }
    EXPECT_TRUE(answers.asked().empty()) << answers.asked().front().text;
}

TEST_F(OptionsDialogTest, AFailingSkinLoadIsShownAndTheDialogStillStoresTheVolumesAndCloses) {
    RecordingFrame& main = makeRecordingFrame(skinPath("MirabelQV600_800"));
    // Set only after the frame is up, so the load that OK starts is the one that throws.
    main.failingLoad = true;
    writeSounds("[Sounds]\nBackgroundVolume=0.2\nMissileFiredVolume=0.2\n");
    OptionsDialog dialog(resources::optionsTemplate, &main);
    int result = 0;
    // The exception has to be caught inside the dialog's handling of OK. If it got out, result
    // would stay 0 and the volumes would not have been checked in a closed dialog.
    EXPECT_NO_THROW(result = runModal(dialog, [&] {
                        dynamic_cast<wxSlider*>(dialog.FindWindow(resources::musicVolumeSlider))->SetValue(6);
                        press(dialog, resources::idOk);
                    }));
    EXPECT_EQ(result, resources::idOk);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked().front().text, "the skin picture is missing");
    // The music slider was moved to 6 and gives 0.6. The effects slider was left at 2, and
    // BrakesVolume, which the file didn't have, gets its 0.2; so the volumes are stored in spite
    // of the failed load.
    EXPECT_EQ(sound("BackgroundVolume"), "0.600000");
    EXPECT_EQ(sound("BrakesVolume"), "0.200000");
}

TEST_F(OptionsDialogTest, MultiplayerOptionsOpenOnlyWithAMultiplayerClient) {
    RecordingFrame& main = makeRecordingFrame(skinPath("MirabelClassicQV"));
    root->writeProfileString("InstallUS", "portNum", "");
    // Without a client the button does nothing: no dialog, no box, no profile value.
    {
        OptionsDialog dialog(resources::optionsHebrewTemplate, &main);
        // Counted with the options dialog already made, so it is in both numbers and only a
        // further window makes a difference.
        const std::size_t windowsBefore = wxTopLevelWindows.GetCount();
        std::size_t windowsAfter = 0;
        runModal(dialog, [&] {
            press(dialog, resources::multiplayerOptionsButton);
            // Read before Cancel, while a window opened by the button would still be there.
            windowsAfter = wxTopLevelWindows.GetCount();
            press(dialog, resources::idCancel);
        });
        EXPECT_EQ(windowsAfter, windowsBefore) << "no window besides the options dialog";
        EXPECT_TRUE(answers.asked().empty());
        EXPECT_EQ(root->getProfileString("InstallUS", "portNum", "<none>"), "");
    }

    // With one the multiplayer options show the profile's values (defaults where missing) and
    // store what OK takes from them.
    EventTarget client(nullptr, "MultiplayerClient");
    // root keeps the bare pointer, so it must be cleared before client goes out of scope. Here it
    // only has to be non-null for the button to work.
    root->setMultiplayerClient(&client);
    root->writeProfileString("InstallUS", "portNum", "1898");
    std::string shownPort;
    // The starting values of these two are the opposite of what is expected, so the checks fail if
    // the inner call never ran.
    bool shownRetry = true;
    bool shownSound = false;
    int shownSpeed = -1;
    std::size_t noticesAfterTyping = 0;
    OptionsDialog dialog(resources::optionsHebrewTemplate, &main);
    runModal(dialog, [&] {
        // Queued before the button is pressed, because that press comes back only when the
        // multiplayer options have closed. The queued call runs inside their event loop, answers
        // them with OK, and only then does the outer act go on to Cancel.
        dialog.CallAfter([&] {
            MultiplayerOptionsDialog* options = nullptr;
            for (wxWindow* each : wxTopLevelWindows) {
                // Keeps the first window of the right type. The list also holds the main frame and
                // the options dialog, for which the cast gives null.
                options = options != nullptr ? options : dynamic_cast<MultiplayerOptionsDialog*>(each);
            }
            if (options == nullptr) {
                ADD_FAILURE() << "no multiplayer options dialog";
                return;
            }
            auto* port = dynamic_cast<wxTextCtrl*>(options->FindWindow(resources::portEdit));
            shownPort = port->GetValue().utf8_string();
            shownRetry = options->checkBox(resources::multiTryCheckBox)->GetValue();
            shownSound = options->checkBox(resources::soundConnectCheckBox)->GetValue();
            shownSpeed = checkedRadio(*options, {resources::slowSendRadio, resources::fastSendRadio});
            EXPECT_TRUE(answers.asked().empty()) << "filling the port is no change by the user";
            // SetValue on a text control sends the same text event as typing, so it stands for the
            // user's change and brings up the notice.
            port->SetValue("2000");
            // Noted before OK is pressed, so the notice must come from the change of text and not
            // from storing the values.
            noticesAfterTyping = answers.asked().size();
            options->checkBox(resources::multiTryCheckBox)->SetValue(true);
            dynamic_cast<wxRadioButton*>(options->FindWindow(resources::fastSendRadio))->SetValue(true);
            press(*options, resources::idOk);
        });
        press(dialog, resources::multiplayerOptionsButton);
        press(dialog, resources::idCancel);
    });
    // Must happen while client still exists; the checks below need only the profile and the noted
    // values.
    root->setMultiplayerClient(nullptr);

    EXPECT_EQ(shownPort, "1898");
    EXPECT_FALSE(shownRetry);
    EXPECT_TRUE(shownSound) << "spoken notices are on by default";
    EXPECT_EQ(shownSpeed, resources::slowSendRadio);
    // At least one, since the number of text events isn't the point here. It also guards the
    // front() calls that follow.
    ASSERT_GE(noticesAfterTyping, 1u);
    EXPECT_EQ(answers.asked().front().text, MultiplayerOptionsDialog::portNotice);
    EXPECT_EQ(answers.asked().front().look, platform::MessageBoxLook::skinned);
    EXPECT_EQ(root->getProfileString("InstallUS", "portNum", ""), "2000");
    EXPECT_EQ(root->getProfileInt("InstallUS", "MultiTryIRC", -1), 1);
    // The test never touched this box, so the stored 1 is the default that was shown; -1 would
    // mean that OK had left the key out.
    EXPECT_EQ(root->getProfileInt("InstallUS", "SoundConnect", -1), 1);
    EXPECT_EQ(root->getProfileInt("InstallUS", "MPSENDSPEED", -1), 1);
}

// Shows the dialog, checks that its controls neither leave its client area nor overlap (group
// boxes aside, which hold them) and writes what the screen shows into the screenshot folder.
void takeScreenshot(OptionsDialog& dialog, const std::string& name) {
    dialog.Move(40, 40);
    dialogtest::showAndWaitForPaint(dialog);
    // The theme animates a radio button into its checked look.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // The condition is just the clock. Pumping instead of sleeping keeps events flowing, without
    // which the animation would stand still.
    waitUntilPumping([&] { return std::chrono::steady_clock::now() >= settled; });
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    // The screen shows the dialog down to its bottom corner (under Xvfb without a window manager
    // a window shown right after another one was destroyed may stay unmapped for a while).
    EXPECT_NE(dialogtest::screenColourOnceItIsNot(dialog, client.GetBottomLeft() + wxPoint(2, -2), *wxBLACK),
              *wxBLACK)
        << name << " never appeared on the screen";
    std::vector<wxRect> placed;
    for (const wxWindow* child : dialog.GetChildren()) {
        // A hidden control may share its place with a shown one and isn't in the picture, so it is
        // left out of both checks.
        if (!child->IsShown()) {
            continue;
        }
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetId() << " " << name;
        // Group boxes skip only the overlap check; they still have to lie inside the client area.
        if (child->GetClassInfo()->GetClassName() != wxString("wxStaticBox")) {
            // Comparing with the controls placed so far covers each pair once: the third is
            // checked against the first two.
            for (const wxRect& other : placed) {
                EXPECT_FALSE(other.Intersects(child->GetRect())) << child->GetId() << " " << name;
            }
            placed.push_back(child->GetRect());
        }
    }
    fs::create_directories(DEDU_SCREENSHOT_DIR);
    EXPECT_TRUE(dialogtest::screenOf(dialog).SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/" + name,
                                                      wxBITMAP_TYPE_PNG));
}

TEST_F(OptionsDialogTest, Screenshot) {
    RecordingFrame& main = makeRecordingFrame(skinPath("MirabelClassicQV"));
    // Two different volumes put the sliders at 7 and 9, so the picture shows which is which.
    writeSounds("[Sounds]\nBackgroundVolume=0.7\nMissileFiredVolume=0.9\n");
    OptionsDialog dialog(resources::optionsTemplate, &main);
    // The dialog is shown without a modal loop and nothing is pressed, so OK's work on the skin
    // and the volumes doesn't run.
    takeScreenshot(dialog, "options.png");
}

TEST_F(OptionsDialogTest, HebrewScreenshot) {
    RecordingFrame& main = makeRecordingFrame(skinPath("MirabelClassicQV"));
    // The same volumes as in the other picture, so the two layouts can be compared side by side.
    writeSounds("[Sounds]\nBackgroundVolume=0.7\nMissileFiredVolume=0.9\n");
    OptionsDialog dialog(resources::optionsHebrewTemplate, &main);
    takeScreenshot(dialog, "options-hebrew.png");
}

} // namespace
