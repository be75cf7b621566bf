// The start-up offer: when it asks, what each answer stores, and the wait dialog around the move.
#include "hub/app/OlderDatabaseOffer.h"

#include "OlderInstallationFixture.h"

#include "core/settings/Exception.h"

#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::OlderInstallationFixture;

namespace {

class OlderDatabaseOfferTest : public testing::Test, protected OlderInstallationFixture {
protected:
    // Answers the question with answer and records what the dialogs saw.
    void offer(std::optional<OlderDatabaseOffer::Answer> answer) {
        OlderDatabaseOffer::Hooks hooks;
        hooks.ask = [this, answer] {
            ++asked;
            return answer;
        };
        // Both hooks append to one string, so a test sees the order of the calls as well as their
        // number.
        hooks.showWait = [this] { events += "show;"; };
        hooks.closeWait = [this] { events += "close;"; };
        OlderDatabaseOffer(profile, dataFolder(), hooks).offerOlderDatabase();
    }
    // The fallback of -1 tells a key that was never written from a stored 0.
    int dontAskAgain() const { return profile.readInt("InstallUS", "OtherDeduDbFoundDontAskAgain", -1); }
    std::size_t characters() const { return rows(dataFolder(), "DEDU").size(); }

    int asked {0};
    std::string events;
};

} // namespace

// Every row breaks one condition for asking and leaves the rest of the fixture ready for an offer,
// so the broken condition alone explains the silence.
TEST_F(OlderDatabaseOfferTest, NothingIsOfferedWithoutAnOlderTableOrAfterNeverAgain) {
    struct Case {
        const char* what;
        std::function<void(OlderInstallationFixture&)> arrange;
    };
    const Case cases[] = {
        {"key 1",
         [](OlderInstallationFixture& f) {
             ASSERT_TRUE(f.profile.writeInt("InstallUS", "OtherDeduDbFoundDontAskAgain", 1));
         }},
        {"no older folder named",
         [](OlderInstallationFixture& f) {
             ASSERT_TRUE(f.profile.writeString("Install", "QuorvanaPath", ""));
         }},
        {"older folder without SBUW",
         [](OlderInstallationFixture& f) { fs::remove(f.olderFolder() + "SBUW"); }},
        {"older folder is this installation",
         [](OlderInstallationFixture& f) {
             ASSERT_TRUE(f.profile.writeString("Install", "QuorvanaPath", f.dataFolder()));
         }},
    };
    for (const Case& c : cases) {
        OlderInstallationFixture fresh;
        c.arrange(fresh);
        int freshAsked = 0;
        OlderDatabaseOffer::Hooks hooks;
        hooks.ask = [&] {
            ++freshAsked;
            // Answers yes on purpose: if the question were asked after all, the move would start
            // and the checks on the tables below would fail too.
            return std::optional<OlderDatabaseOffer::Answer>({1, 0});
        };
        // Matters most for the row that names this installation as the older one, where a move
        // would empty the collection's own table.
        const std::string ownCharacters = testsupport::readFile(fresh.dataFolder() + "/SBUW");
        OlderDatabaseOffer(fresh.profile, fresh.dataFolder(), hooks).offerOlderDatabase();
        EXPECT_EQ(freshAsked, 0) << c.what;
        EXPECT_EQ(rows(fresh.dataFolder(), "DEDU").size(), 1u) << c.what;
        EXPECT_EQ(testsupport::readFile(fresh.dataFolder() + "/SBUW"), ownCharacters) << c.what;
    }
}

TEST_F(OlderDatabaseOfferTest, NoStoresTheBoxAndMovesNothing) {
    // The ticked box means never again; an unticked no asks again at the next start.
    offer(OlderDatabaseOffer::Answer {2, 0});
    EXPECT_EQ(dontAskAgain(), 0);
    offer(OlderDatabaseOffer::Answer {2, 1});
    EXPECT_EQ(dontAskAgain(), 1);
    // The stored 1 keeps this third offer from asking, so asked stays at 2 and the unticked answer
    // cannot overwrite the key.
    offer(OlderDatabaseOffer::Answer {2, 0});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dontAskAgain(), 1);
    EXPECT_EQ(characters(), 1u);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(fs::exists(olderFolder() + "OLD_SBUW.BAK"));
}

TEST_F(OlderDatabaseOfferTest, YesMovesTheCollectionBehindTheWaitDialog) {
    offer(OlderDatabaseOffer::Answer {1, 0});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(events, "show;close;");
    // The current collection holds one character and the older one brings two new keys, which
    // makes three.
    EXPECT_EQ(characters(), 3u);
    // The answer left the box unticked, so this 1 comes from the completed move.
    EXPECT_EQ(dontAskAgain(), 1);
    EXPECT_TRUE(fs::exists(olderFolder() + "OLD_SBUW.BAK"));

    // The key is set: the next start asks nothing.
    offer(OlderDatabaseOffer::Answer {1, 0});
    EXPECT_EQ(asked, 1);
}

TEST_F(OlderDatabaseOfferTest, FailedCopyReachesTheCallerAfterTheWaitDialogWent) {
    // The characters table is still there, so the question is asked and the move begins before the
    // missing types table stops it.
    fs::remove(olderFolder() + "WUBTYPES");
    try {
        offer(OlderDatabaseOffer::Answer {1, 0});
        ADD_FAILURE() << "nothing thrown";
    } catch (const Exception& error) {
        EXPECT_EQ(error.text(), "CopyFile could not copy new_wubtypes");
    }
    // The wait dialog is closed although the move threw, so it cannot stay up behind whatever the
    // caller shows for the error.
    EXPECT_EQ(events, "show;close;");
    EXPECT_EQ(characters(), 1u);
}

TEST_F(OlderDatabaseOfferTest, QuestionThatCannotBeMadeIsSaidInABox) {
    const testsupport::MessageBoxAnswers boxes(platform::MessageBoxResult::Ok);
    // An empty answer stands for a question dialog that could not be created. It counts as neither
    // yes nor no, so nothing is moved or stored and the next start can ask again.
    offer(std::nullopt);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "COtherDeduDbFound Dialog box could not be created!");
    EXPECT_EQ(characters(), 1u);
    EXPECT_EQ(dontAskAgain(), -1) << "nothing stored";
}
