// The GUI event target and the pop-up message scheduler: an added character's pop row is handed
// to the scheduler and lands in "new_PopData" once; a character without a talk file gets the
// scheduler's text for its type.
#include "GuiTargetFixture.h"

#include "hub/app/PopUpScheduler.h"

#include "core/catalogue/Wub.h"
#include "core/tables/DbTable.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace gui_target_test;

// Holds one pop row per subject, as the scheduler does.
class HoldingScheduler : public PopUpScheduler {
public:
    // Left empty because the rows a test needs arrive through addPopRow alone.
    void create() override {}
    // Each question is recorded in asked, which is mutable because this override is const. The
    // fixed answer of true for hebrew lets a test follow the flag through to the agent event's
    // rightToLeft.
    std::string getPopText(const std::string& subject, bool& hebrew) const override {
        asked.push_back(subject);
        hebrew = true;
        return "text of " + subject;
    }
    // The subject alone decides: a second row for it returns false and leaves held unchanged,
    // whatever its text. With "777" added twice, held stays at one entry, and the target is
    // expected to write one line.
    bool addPopRow(const DbTable& row) override {
        const std::string subject = row.getField("SUBJECT");
        if (std::find(held.begin(), held.end(), subject) != held.end()) {
            return false;
        }
        held.push_back(subject);
        return true;
    }
    int onAreYouMe(int query) const override { return query; }

    mutable std::vector<std::string> asked;
    std::vector<std::string> held;
};

class GuiTargetPopUps : public GuiTargetTest {
protected:
    GuiTargetPopUps() : GuiTargetTest(DEDU_DEMO_DIR) {
        // The target gets a callable instead of a pointer, so a test can take the scheduler away
        // in mid-run by clearing present.
        gui().setScheduler([this] { return present ? &scheduler : nullptr; });
    }

    // Calls the handler directly rather than through send, so the root plays no part. The
    // frequency goes in as "pop" and is expected in the table as "POP".
    void addCharacterRow(const std::string& subject, const std::string& text) {
        AddWUBEv added;
        added.popData.emplace("POPDATA", install.path().string());
        added.popData->setField("SUBJECT", subject);
        added.popData->setField("TALKTEXT", text);
        added.popData->setField("PWHERE", "HEBREW");
        added.popData->setField("FREQUENCY", "pop");
        gui().onAddWUBEv(added);
    }
    std::string popData() const {
        const fs::path path = install.path() / "new_PopData";
        return fs::exists(path) ? readText(path) : std::string();
    }

    HoldingScheduler scheduler;
    bool present {true};
};

TEST_F(GuiTargetPopUps, AnAddedCharactersPopRowLandsInTheMessageTableOnce) {
    root->setLanguage("Hebrew");
    // Removing the table first lets the comparison below cover the whole file, including the
    // header, which must appear once although two rows are added.
    fs::remove(install.path() / "new_PopData");
    // The text is handed over URL-encoded: in "Shalom+%D7%90" the plus becomes a space and %D7%90
    // the two UTF-8 bytes of alef. Columns the row leaves unset come out as empty quotes.
    const std::string line = "\"777\",\"\",\"POP\",\"\",\"\",\"Shalom \xD7\x90\",\"HEBREW\"\r\n";
    addCharacterRow("777", "Shalom+%D7%90");
    addCharacterRow("777", "Shalom+%D7%90");
    EXPECT_EQ(popData(), "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE\r\n" + line);
    EXPECT_EQ(scheduler.held, std::vector<std::string> {"777"});

    // Without a scheduler (before start-up made it, after shutdown) nothing is written.
    present = false;
    addCharacterRow("778", "Hello");
    EXPECT_EQ(popData().find("778"), std::string::npos);
}

TEST_F(GuiTargetPopUps, ACharacterWithoutTalkFileSaysTheSchedulersTextForItsType) {
    Wub* bubbles = nullptr;
    for (TreeItem* series : frame->treeView()->tree().topItems()) {
        for (const auto& child : series->children()) {
            Wub* each = CTreeViewDedu::wubOf(*child);
            if (each != nullptr && each->getFolder() == "Bubbles") {
                bubbles = each;
            }
        }
    }
    ASSERT_NE(bubbles, nullptr);
    Wub& wub = *bubbles;
    // The type loses its talk file.
    const fs::path typeFile = install.path() / "Bubbles/Bubbles.TYP";
    std::string text = readText(typeFile);
    const auto at = text.find("TalkFile=");
    ASSERT_NE(at, std::string::npos);
    // The 9 is the length of "TalkFile=". Renaming the key keeps the value in the file but leaves
    // no talk file entry to find.
    text.replace(at, 9, "NoTalk=");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the events below are sent.
    std::ofstream(typeFile, std::ios::trunc) << text;

    send(OpenWubEv(&wub));
    ASSERT_NE(gui().viewers().activeView(), nullptr);
    // The event names no character, so the viewer opened above has to supply it.
    OpenAgentEv agent(nullptr, true);
    send(agent);
    EXPECT_TRUE(agent.talkFile.empty());
    EXPECT_EQ(agent.popText, "text of " + wub.getTypeId());
    EXPECT_TRUE(agent.rightToLeft);
    EXPECT_EQ(scheduler.asked, std::vector<std::string> {wub.getTypeId()});
}

} // namespace
