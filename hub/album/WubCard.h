#pragma once
// The character card: one small skinned pop-up for the whole program that shows a character
// type's picture, name, shield, weapon and time while the pointer rests on it on a series page.

#include "hub/album/WubCardLook.h"
#include "hub/dialogs/SkinnedDialog.h"

#include <wx/font.h>

#include <string>

class WubCardPicture;

class WubCard : public SkinnedDialog {
public:
    static constexpr const char* settingsFile = "Skin/WubCard.ini";
    static constexpr int pictureButtonId = 1;

    // The card, made (as an object whose window is not set up yet) on the first call. The
    // framework destroys it with the other top-level windows at program exit.
    static WubCard& instance();
    // Whether the card has been made and not destroyed since.
    static bool exists();

    // Keeps the five values; the first call sets the window up. A hidden card loads the picture
    // file into its picture, takes its place and size and shows itself without taking the focus;
    // a visible one keeps what it shows until it is hidden and shown again.
    void showCard(const std::string& pictureFile, const std::string& name, const std::string& weapon,
                  const std::string& shield, const std::string& time);
    // Hides a visible card that shows name, or another name when hideOthers, or any when
    // hideAlways.
    void hideFor(const std::string& name, bool hideOthers, bool hideAlways);
    // Every command of the card (its picture's click among them) hides it; true: handled.
    bool hideCard();

    bool isCreated() const { return m_created; }
    bool isVisible() const { return m_visible; }
    const std::string& name() const { return m_name; }
    const std::string& weapon() const { return m_weapon; }
    const std::string& shield() const { return m_shield; }
    const std::string& time() const { return m_time; }
    const std::string& pictureFile() const { return m_pictureFile; }
    const WubCardLook& look() const { return m_look; }
    const wxFont& labelFont() const { return m_labelFont; }
    const wxFont& valueFont() const { return m_valueFont; }
    // Null until the window is set up.
    WubCardPicture* pictureButton() const { return m_pictureButton; }

    // What a paint draws: the skin, then the name, shield, weapon and time fields.
    void paintCard(wxDC& dc) const;

    // The card never keeps the program running on its own.
    bool ShouldPreventAppExit() const override { return false; }

protected:
    void onOk() override;
    void onCancel() override;

private:
    WubCard();

    void setUpWindow();
    void onPaint(wxPaintEvent& event);
    void drawField(wxDC& dc, const wxRect& field, const std::string& text, const wxFont& font,
                   const wxColour& colour, const std::string& alignment) const;

    bool m_created {false};
    bool m_visible {false};
    std::string m_name;
    std::string m_time;
    std::string m_weapon;
    std::string m_shield;
    std::string m_pictureFile;
    WubCardLook m_look;
    wxFont m_labelFont;
    wxFont m_valueFont;
    WubCardPicture* m_pictureButton {nullptr};
};
