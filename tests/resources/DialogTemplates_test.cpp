// The dialog templates as data: every control inside its dialog, Hebrew twins with the ids of
// their originals, and mirroring.
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace resources;

// The first test goes through this list only, so a new template has to be added here to have its
// bounds and ids checked.
const int allTemplates[] = {agentOptionsTemplate,     agentOptionsHebrewTemplate,  bannerTemplate,
                            seriesCompleteTemplate,   starterHelpTemplate,         starterHelpHebrewTemplate,
                            otherDeduDbFoundTemplate, mpStarterHelpHebrewTemplate, mpStarterHelpTemplate,
                            emptyPopupTemplate};

TEST(DialogTemplates, EveryControlLiesInsideItsDialogAndIdsAreUnique) {
    for (const int id : allTemplates) {
        const DialogTemplate* t = findDialogTemplate(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->id, id);
        // A new set for each dialog: ids must be unique within one template but may recur in
        // another.
        std::set<int> ids;
        for (const DialogControl& c : t->controls) {
            EXPECT_GE(c.x, 0) << id << ": " << c.text;
            EXPECT_GE(c.y, 0) << id << ": " << c.text;
            // A control may touch the edge: in a dialog 222 wide, one at x 200 may be up to 22
            // wide.
            EXPECT_LE(c.x + c.width, t->width) << id << ": " << c.text;
            EXPECT_LE(c.y + c.height, t->height) << id << ": " << c.text;
            // idStatic is left out because several controls of a dialog may share it.
            if (c.id != idStatic) {
                EXPECT_TRUE(ids.insert(c.id).second) << id << ": id " << c.id << " twice";
            }
        }
    }
    // An unknown id gives null and no substitute template.
    EXPECT_EQ(findDialogTemplate(9999), nullptr);
}

TEST(DialogTemplates, HebrewTwinsHaveTheControlsOfTheirOriginalsRightToLeft) {
    const std::pair<int, int> twins[] = {{agentOptionsTemplate, agentOptionsHebrewTemplate},
                                         {starterHelpTemplate, starterHelpHebrewTemplate},
                                         {mpStarterHelpTemplate, mpStarterHelpHebrewTemplate}};
    for (const auto& [english, hebrew] : twins) {
        const DialogTemplate& e = *findDialogTemplate(english);
        const DialogTemplate& h = *findDialogTemplate(hebrew);
        EXPECT_FALSE(e.rightToLeft);
        EXPECT_TRUE(h.rightToLeft) << hebrew;
        // A fatal check, because the loop below uses the first list's size to index both lists.
        ASSERT_EQ(e.controls.size(), h.controls.size()) << hebrew;
        // Twins are compared position by position, so the order of the controls counts too. Their
        // places and sizes are not compared, since a twin may be laid out differently: one pair
        // below is 301 and 308 high.
        for (std::size_t i = 0; i < e.controls.size(); ++i) {
            EXPECT_EQ(e.controls[i].id, h.controls[i].id) << hebrew;
            EXPECT_EQ(e.controls[i].kind, h.controls[i].kind) << hebrew;
        }
    }
}

TEST(DialogTemplates, TheHtmlDialogsSizesAndTheirCheckBoxes) {
    struct Case {
        int id, width, height;
        bool checkBox;
    };
    const Case cases[] = {{bannerTemplate, 335, 102, true},
                          {seriesCompleteTemplate, 430, 220, false},
                          {starterHelpTemplate, 222, 164, false},
                          {mpStarterHelpTemplate, 503, 301, true},
                          {mpStarterHelpHebrewTemplate, 503, 308, true}};
    for (const Case& c : cases) {
        const DialogTemplate& t = *findDialogTemplate(c.id);
        EXPECT_EQ(t.width, c.width) << c.id;
        EXPECT_EQ(t.height, c.height) << c.id;
        // control gives null for an id the dialog lacks, so the comparison turns the lookup into
        // the yes or no that the table holds.
        EXPECT_EQ(t.control(dontAskAgainCheckBox) != nullptr, c.checkBox) << c.id;
        EXPECT_NE(t.control(idOk), nullptr) << c.id;
    }
    EXPECT_EQ(findDialogTemplate(mpStarterHelpTemplate)->control(dontAskAgainCheckBox)->text,
              "Show this screen again");
    // This template has no controls at all, so it stands apart from the table, whose loop expects
    // an OK button in each dialog.
    const DialogTemplate& popup = *findDialogTemplate(emptyPopupTemplate);
    EXPECT_TRUE(popup.controls.empty());
    EXPECT_FALSE(popup.hasCaption);
    EXPECT_EQ(popup.fontFace, "MS Sans Serif");
    EXPECT_EQ(popup.fontPoints, 8);
}

} // namespace
