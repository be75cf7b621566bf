// The character tree on a catalogue: its items and pictures, the updates the catalogue's events
// ask for, and the events its selections send.

#include "hub/tree/TreeFixture.h"

#include "core/catalogue/Series.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tree_test {
namespace {

namespace fs = std::filesystem;

// Three series of two types with one character each, T1 with a second character on the server.
class CharacterTreeTest : public TreeTest {
protected:
    // load() is left to the tests, unlike in a fixture that loads at once, so that a test can
    // first remove a picture or rewrite a table.
    CharacterTreeTest() {
        writeTable("SERIES",
                   {{"S1", "Meadow", "", "", ""}, {"S2", "Ocean", "", "", ""}, {"S3", "Sky", "", "", ""}});
        // The three extra values of T1 are what the tip test reads: 7 becomes "Shield: 70", 30
        // becomes "Time: 30" and 250 becomes "Weapon: 2.50".
        writeTable("WUBTYPES",
                   {typeRow("T1", "Bear", "Bear", "S1", "7", "30", "250"), typeRow("T2", "Bee", "Bee", "S1"),
                    typeRow("T3", "Crab", "Crab", "S2"), typeRow("T4", "Fish", "Fish", "S2"),
                    typeRow("T5", "Owl", "Owl", "S3"), typeRow("T6", "Moth", "Moth", "S3")});
        // The last column is the location: a2 has "S" and shows the server mark, the others have
        // "c" and show their type's icon. T6 has no row here, which gives "Moth" its placeholder.
        writeTable("DEDU", {{"a1", "a1.WUB", "T1", "", "c"},
                            {"a2", "a2.WUB", "T1", "", "S"},
                            {"b1", "b1.WUB", "T2", "", "c"},
                            {"c1", "c1.WUB", "T3", "", "c"},
                            {"d1", "d1.WUB", "T4", "", "c"},
                            {"e1", "e1.WUB", "T5", "", "c"}});
        for (const char* type : {"Bear", "Bee", "Crab", "Fish", "Owl", "MissingWub"}) {
            // The icon lies in a folder named after the type, as in "Bear/iconBear.gif". "Moth"
            // gets none, and "MissingWub" is the look shared by placeholders.
            writeIcon(working.path() / type / ("icon" + std::string(type) + ".gif"), 40, 160, 40);
        }
        // Together with the two icons written below, these are the fixed pictures at places 0 to
        // 3. The tests use the places as plain numbers: 1 for an open series, 2 for the server
        // mark and 3 for a new arrival.
        for (const char* fixed : {"Skin/UnSelect.bmp", "Skin/Select.bmp"}) {
            writeBmp(working.path() / fixed, 24, 24, [](int, int) { return wxColour(250, 200, 0); });
        }
        writeIcon(working.path() / "Skin/iconServer.gif", 0, 0, 200);
        writeIcon(working.path() / "Skin/DownloadedWubIcon.gif", 200, 0, 0);
    }

    // The tree keeps ownership of the item, so the pointer is good only until that item is
    // removed. at() throws on a wrong index, which fails the test instead of reading past the end.
    TreeItem* child(int series, int index) {
        return view->tree()
            .topItems()
            .at(static_cast<std::size_t>(series))
            ->children()
            .at(static_cast<std::size_t>(index))
            .get();
    }
    // The normal pictures of a series' rows from top to bottom, so one comparison checks both the
    // order of the rows and their looks.
    std::vector<int> imagesOf(int series) {
        std::vector<int> images;
        for (const auto& item : view->tree().topItems().at(static_cast<std::size_t>(series))->children()) {
            images.push_back(item->image());
        }
        return images;
    }
};

TEST_F(CharacterTreeTest, BuildsExpandedSeriesWithTheirCharactersAndPictures) {
    load();
    CTreeViewDedu& tree = makeView();
    const std::vector<TreeItem*> top = tree.tree().topItems();
    ASSERT_EQ(top.size(), 3u);
    const std::vector<std::string> names {"Meadow", "Ocean", "Sky"};
    for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i]->text(), names[i]);
        EXPECT_EQ(top[i]->state() & TreeControl::stateExpanded, TreeControl::stateExpanded);
        EXPECT_EQ(top[i]->image(), 1);
        EXPECT_EQ(CTreeViewDedu::seriesOf(*top[i]), wubker().getSeries(static_cast<int>(i)));
    }
    // Both Bears come before Bee: the rows follow the types of the series, and within a type its
    // characters.
    ASSERT_EQ(top[0]->children().size(), 3u);
    EXPECT_EQ(top[0]->children()[0]->text(), "Bear");
    EXPECT_EQ(top[0]->children()[2]->text(), "Bee");
    EXPECT_EQ(top[1]->children().size(), 2u);
    // Moth has no character: its placeholder shows the missing look.
    ASSERT_EQ(top[2]->children().size(), 2u);
    EXPECT_EQ(tree.firstWubItem(), top[0]->children()[0].get());
    // The indices are series, type and character, so this is a1.
    EXPECT_EQ(CTreeViewDedu::wubOf(*tree.firstWubItem()), wubker().getWub(0, 0, 0));

    // Four fixed pictures, then one per type folder, Bear's once for both its characters.
    EXPECT_EQ(std::count_if(tree.imageNames().begin(), tree.imageNames().end(),
                            [](const auto& entry) { return entry.first == "Bear"; }),
              1);
    EXPECT_EQ(tree.images().GetImageCount(), 4 + 6);
    EXPECT_EQ(tree.imageIndexOf("Bear"), 4);
    // An unknown name gives the number of names, one past the last entry, and not -1. A caller
    // that looks for a negative result would miss it.
    EXPECT_EQ(tree.imageIndexOf("Nobody"), static_cast<int>(tree.imageNames().size()));
    // Bear, Bear on the server ("S" in any case), Bee.
    EXPECT_EQ(imagesOf(0), (std::vector<int> {4, 2, tree.imageIndexOf("Bee")}));
    EXPECT_EQ(child(2, 1)->image(), tree.imageIndexOf("MissingWub"));
    // The server mark replaces the selected picture as well, so the mark stays when the row is
    // selected.
    EXPECT_EQ(child(0, 1)->selectedImage(), 2);
}

TEST_F(CharacterTreeTest, AMissingFixedPictureKeepsTheOthersInTheirPlaces) {
    // The picture has to go before the view is made, as the view's picture list is what the test
    // looks at.
    fs::remove(working.path() / "Skin/iconServer.gif");
    load();
    CTreeViewDedu& tree = makeView();
    // The lost picture still takes up place 2. If it were left out, "JustDownload" would move to 2
    // and "Bear" to 3, and the fixed numbers for the marks would point at the wrong pictures.
    EXPECT_EQ(tree.imageIndexOf("ServerWub"), 2);
    EXPECT_EQ(tree.imageIndexOf("JustDownload"), 3);
    EXPECT_EQ(tree.imageIndexOf("Bear"), 4);
}

TEST_F(CharacterTreeTest, ArrivalsReplaceTheMissingLookInPlaceOrAddItems) {
    load();
    CTreeViewDedu& tree = makeView();
    TreeItem* moth = child(2, 1);
    // Taken before the arrival, because wubOf() gives the new character for the same item
    // afterwards.
    Wub* placeholder = CTreeViewDedu::wubOf(*moth);

    // For a type that showed the missing look: the same item, now the new character, marked.
    Wub& arrived = arrive("m1", "T6", "S3", "Moth");
    tree.addArrivedWub(arrived);
    ASSERT_EQ(view->tree().topItems()[2]->children().size(), 2u);
    // The same pointer shows that the item was reused, not deleted and inserted again, so handles
    // and a selection held by others remain good.
    EXPECT_EQ(child(2, 1), moth);
    EXPECT_EQ(CTreeViewDedu::wubOf(*moth), &arrived);
    EXPECT_NE(placeholder, &arrived);
    EXPECT_EQ(moth->image(), 3);
    EXPECT_EQ(moth->selectedImage(), 3);

    // For an owned type: one more item under its series.
    Wub& second = arrive("c2", "T3", "S2", "Crab");
    tree.addArrivedWub(second);
    ASSERT_EQ(view->tree().topItems()[1]->children().size(), 3u);
    EXPECT_EQ(CTreeViewDedu::wubOf(*child(1, 2)), &second);
    EXPECT_EQ(child(1, 2)->image(), 3);

    // For a series without item: a new last series item, expanded, with the character.
    Wub& stranger = arrive("z1", "T9", "S9", "Bee");
    tree.addArrivedWub(stranger);
    ASSERT_EQ(view->tree().topItems().size(), 4u);
    TreeItem* added = view->tree().topItems()[3];
    EXPECT_EQ(added->text(), "Series S9");
    EXPECT_NE(added->state() & TreeControl::stateExpanded, 0u);
    ASSERT_EQ(added->children().size(), 1u);
    EXPECT_EQ(CTreeViewDedu::wubOf(*added->children()[0]), &stranger);

    // Leaving an album page clears the marks: each item shows its type again.
    tree.clearArrivalMarks();
    // The loop runs over four series, as it must cover the one added above. Picture 3 may be left
    // on none of their rows.
    for (int series = 0; series < 4; ++series) {
        const std::vector<int> images = imagesOf(series);
        EXPECT_EQ(std::count(images.begin(), images.end(), 3), 0) << series;
    }
    EXPECT_EQ(moth->image(), tree.imageIndexOf("Moth"));
}

TEST_F(CharacterTreeTest, RemovalsDeleteItemsOrLeaveTheMissingLook) {
    load();
    CTreeViewDedu& tree = makeView();
    // The result is 0 when an item was found and -1 when not. Id and series are both compared, so
    // a1 under S2 counts as not found.
    EXPECT_EQ(tree.removeWub("nobody", "S1", false), -1);
    EXPECT_EQ(tree.removeWub("a1", "S2", false), -1) << "the series must match too";

    EXPECT_EQ(tree.removeWub("a1", "S1", false), 0);
    // With false as the last argument the item itself goes, leaving the a2 row and Bee.
    ASSERT_EQ(view->tree().topItems()[0]->children().size(), 2u);
    // The remembered first item becomes null and does not move on to a2, so callers must be ready
    // for null even while characters remain.
    EXPECT_EQ(tree.firstWubItem(), nullptr) << "its item is gone";

    TreeItem* bee = child(0, 1);
    // With true the item stays in place and only changes to the missing look, so the count is
    // still 2.
    EXPECT_EQ(tree.removeWub("b1", "S1", true), 0);
    ASSERT_EQ(view->tree().topItems()[0]->children().size(), 2u);
    EXPECT_EQ(bee->image(), tree.imageIndexOf("MissingWub"));

    // An offered character: the last of its type keeps its item, another one's item goes.
    TreeItem* crab = child(1, 0);
    tree.dropOfferedWub(true, crab);
    EXPECT_EQ(crab->image(), tree.imageIndexOf("MissingWub"));
    // The same item again, now with false: this time it is deleted, and Fish is the only row left
    // under Ocean.
    tree.dropOfferedWub(false, crab);
    EXPECT_EQ(view->tree().topItems()[1]->children().size(), 1u);
    // The pointer is dangling by now, so it must not be dereferenced. The count staying at 1 shows
    // that no other row was taken in its place.
    tree.dropOfferedWub(false, crab); // a stale handle does nothing
    EXPECT_EQ(view->tree().topItems()[1]->children().size(), 1u);
}

TEST_F(CharacterTreeTest, LocationsShowTheServerMarkOrTheTypeIcon) {
    load();
    CTreeViewDedu& tree = makeView();
    // The location comes first and the id second. "C1" finds c1, and the same call changes both
    // the row's picture and the location stored in the character.
    EXPECT_EQ(tree.showWubLocation("s", "C1"), 0) << "ids match in any letter case";
    EXPECT_EQ(child(1, 0)->image(), 2);
    EXPECT_EQ(CTreeViewDedu::wubOf(*child(1, 0))->getLocation(), "s");
    // Going back to "c" restores the type's own icon, so the mark is not a one-way change.
    EXPECT_EQ(tree.showWubLocation("c", "c1"), 0);
    EXPECT_EQ(child(1, 0)->image(), tree.imageIndexOf("Crab"));
    EXPECT_EQ(tree.showWubLocation("s", "nobody"), -1);
}

TEST_F(CharacterTreeTest, SelectionsAndDoubleClicksSendTheirEvents) {
    load();
    CTreeViewDedu& tree = makeView();
    TreeItem* meadow = tree.tree().topItems()[0];

    // A series opens its page at the root's next tick, not during the click.
    tree.tree().selectItem(meadow);
    EXPECT_TRUE(notes->sent.empty());
    // The number of the state picture is kept from bit 12 upwards, so picture 2 reads as 0x2000.
    // It is set during the click, while the event still waits for the tick.
    EXPECT_EQ(meadow->state() & TreeControl::stateImageMask, 2u << 12);
    root->tick();
    ASSERT_EQ(sentNames(), (std::vector<std::string> {"OpenSeriesDEDuEv"}));
    EXPECT_EQ(notes->sent[0].object, wubker().getSeries(0));

    // A character is picked at once.
    notes->sent.clear();
    // The child is fetched after the series was selected; selecting it needs no tick, so the event
    // is already there on the next line.
    TreeItem* bear = child(0, 0);
    tree.tree().selectItem(bear);
    ASSERT_EQ(sentNames(), (std::vector<std::string> {"PickedWubEv"}));
    EXPECT_EQ(notes->sent[0].object, CTreeViewDedu::wubOf(*bear));
    // The event carries the tree item beside the character, which lets a receiver hand the same
    // item back to the tree later.
    EXPECT_EQ(notes->sent[0].item, bear);

    // A double click activates, then picks.
    notes->sent.clear();
    EXPECT_EQ(tree.onDoubleClick(), 0);
    // The comparison is on the ordered list, so activating after picking would fail here.
    EXPECT_EQ(sentNames(), (std::vector<std::string> {"ActivateWubEv", "PickedWubEv"}));

    // Nothing while only Exit is allowed, nothing for a series.
    notes->sent.clear();
    tree.setExitOnly(true);
    tree.onDoubleClick();
    tree.setExitOnly(false);
    tree.tree().selectItem(meadow);
    notes->sent.clear();
    // The current item is a series now. Its own page event waits for a tick of the root, and no
    // tick is run before the check.
    tree.onDoubleClick();
    EXPECT_TRUE(notes->sent.empty());

    // The first character on request, and no selection.
    tree.selectFirstWub(1);
    EXPECT_EQ(tree.tree().currentItem(), tree.firstWubItem());
    // The argument 0 clears the selection instead of leaving the old one, so no item is current
    // afterwards.
    tree.selectFirstWub(0);
    EXPECT_EQ(tree.tree().currentItem(), nullptr);
}

TEST_F(CharacterTreeTest, AnEmptySeriesIsNeverTakenForACharacter) {
    writeTable("SERIES", {{"S1", "Meadow", "", "", ""}});
    writeTable("WUBTYPES", {});
    writeTable("DEDU", {});
    DbTable series(db::SERIES::TABLE, "");
    // load() is not called in this test. The series reaches the catalogue through the event below,
    // from a record that holds only an id and a name.
    series.clearValues();
    series.setField(db::SERIES::SERIESID, "S1");
    series.setField(db::SERIES::NAME, "Meadow");
    AddNewSeriesDataEv announce(series, 0);
    root->execEvent(announce);
    CTreeViewDedu& tree = makeView();
    ASSERT_EQ(tree.tree().topItems().size(), 1u);
    TreeItem* empty = tree.tree().topItems()[0];
    EXPECT_FALSE(empty->hasChildren());
    // A series without children looks like a leaf, so having no children cannot be the sign of a
    // character. wubOf() has to answer null here, or a series would be used as a Wub.
    EXPECT_EQ(CTreeViewDedu::wubOf(*empty), nullptr);
    tree.tree().selectItem(empty);
    tree.onDoubleClick();
    root->tick();
    // Selecting, double clicking and a tick together send nothing: a series without characters
    // does not open its page either, unlike Meadow in the test above.
    EXPECT_TRUE(notes->sent.empty());
    EXPECT_EQ(tree.tree().onGetInfoTip(*empty), "");
}

TEST_F(CharacterTreeTest, ProfileAndSettingsChooseTheFontAndTheFocusColours) {
    load();
    {
        // The reference lives in its own scope because the view goes away with the frame, and a
        // second view is made below under other settings.
        CTreeViewDedu& tree = makeView();
        EXPECT_TRUE(tree.hasBigFont());
        // Without "UITreeCtrl.ini" both colours are black: no custom colours.
        EXPECT_EQ(tree.tree().focusTextColour(), *wxBLACK);
        EXPECT_EQ(tree.tree().focusBackColour(), *wxBLACK);
        frame->Destroy();
        // wxWidgets deletes the frame after Destroy(), so the pointer is cleared and cannot be
        // used or destroyed a second time.
        frame = nullptr;
    }
    root->writeProfileString("InstallUS", "BigIcons", "0");
    // The two lines hold awkward values on purpose: a fraction, which is cut off (214.9 gives
    // 214), and a number above 255.
    testsupport::writeFile(working.path() / "Skin/UITreeCtrl.ini",
                           "[Params]\nbkColor=255, 214.9, 64\ntxtColor=300, 30, 90\n");
    CTreeViewDedu& tree = makeView();
    EXPECT_FALSE(tree.hasBigFont());
    EXPECT_EQ(tree.tree().GetFont(), wxWindow::GetClassDefaultAttributes().font);
    EXPECT_EQ(tree.tree().focusBackColour(), wxColour(255, 214, 64));
    // A part that is too large keeps its low eight bits and is not limited to 255: 300 & 0xFF is
    // 44.
    EXPECT_EQ(tree.tree().focusTextColour(), wxColour(300 & 0xFF, 30, 90));
}

TEST_F(CharacterTreeTest, TipsShowTheEnergiesOfACharactersType) {
    load();
    CTreeViewDedu& tree = makeView();
    // The shield value is multiplied by ten (7 to 70), the weapon value divided by a hundred (250
    // to 2.50), and the time shown as it is.
    EXPECT_EQ(tree.tree().onGetInfoTip(*child(0, 0)), "Shield: 70\nWeapon: 2.50\nTime: 30");
    EXPECT_EQ(tree.tree().onGetInfoTip(*tree.tree().topItems()[0]), "") << "series rows keep the default";
    // Empty text and text without a number count as 0, while a negative time passes through
    // unchanged.
    EXPECT_EQ(CSkinTreeCtrl::infoTipText("", "x", "-3"), "Shield: 0\nWeapon: 0.00\nTime: -3");
    // Reading stops at the first character that is not part of the number, so "12abc" counts as 12
    // and shows 120. The weapon's fraction is kept before the division: 1234.5 gives 12.345 and
    // shows as 12.35, where 1234 would show 12.34.
    EXPECT_EQ(CSkinTreeCtrl::infoTipText("12abc", "1234.5", "7"), "Shield: 120\nWeapon: 12.35\nTime: 7");
}

} // namespace
} // namespace tree_test
