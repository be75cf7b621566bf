// The GUI event target's roads of a character exchange: a received package installed into the
// tree (or refused, leaving no files), and the state of the exchange with a partner.
#include "GuiTargetFixture.h"

#include "core/catalogue/Wub.h"
#include "core/events/MultiplayerClientEvents.h"
#include "core/tables/EncryptorDecryptor.h"
#include "resources/ResourceIds.h"
#include "support/WxWait.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace gui_target_test;

class GuiTargetExchange : public GuiTargetTest {
protected:
    GuiTargetExchange() : GuiTargetTest(DEDU_DEMO_DIR) {}
};

TEST_F(GuiTargetExchange, AReceivedPackageLandsInTheTreeAndBothFilesGo) {
    const fs::path received = install.path() / "entemp.wbp";
    // The demo's packages are kept scrambled, as a download stores them.
    fs::copy_file(install.path() / "Packages/Acorn-1.wbp", received);
    ASSERT_TRUE(fs::exists(received));

    send(RemoteExchangeDeduEv(received.string()));

    // Reports the text of each error box, so that a failed install names its cause before the
    // checks below fail on its consequences.
    for (const auto& box : boxesCaptioned(GUIEventTarget::errorCaption)) {
        ADD_FAILURE() << box.text;
    }
    const auto opened = std::find_if(log->seen.begin(), log->seen.end(),
                                     [](const auto& e) { return e.first == "OpenWUBPackEv"; });
    ASSERT_NE(opened, log->seen.end());
    // The received entemp.wbp is unscrambled into temp.wbp, and the open event must carry that
    // plain file. Both files are checked to be gone further down.
    EXPECT_EQ(opened->second, (install.path() / "temp.wbp").string());
    // The new series' placeholders come first; the character the install added comes last.
    const auto alloc = std::find_if(log->seen.rbegin(), log->seen.rend(),
                                    [](const auto& e) { return e.first == "AllocWUBEv"; });
    ASSERT_NE(alloc, log->seen.rend());
    EXPECT_EQ(alloc->second, "Acorn-1/1");
    TreeItem* item = itemOf("Acorn-1");
    ASSERT_NE(item, nullptr) << "the tree shows the new character";
    EXPECT_EQ(item->image(), 3);
    EXPECT_FALSE(fs::exists(received));
    EXPECT_FALSE(fs::exists(install.path() / "temp.wbp"));

    // The installed character sets this profile value and brings up the starter help, whose page
    // was the last to be made.
    EXPECT_EQ(profileValue("DownloadStarterHelp"), "1");
    const std::vector<HtmlDialog*> help = openDialogs(HtmlDialog::Kind::starterHelp);
    ASSERT_EQ(help.size(), 1U);
    EXPECT_EQ(help[0]->dialogTemplate().id, resources::starterHelpTemplate);
    EXPECT_EQ(help[0]->GetParent(), frame);
    ASSERT_FALSE(pages.empty());
    ASSERT_FALSE(pages.back()->requests().empty());
    EXPECT_EQ(pages.back()->requests()[0].address, "http://127.0.0.1:9//StarterPackHelp.html");
}

TEST_F(GuiTargetExchange, ACorruptPackageIsReportedOnceEachTimeAndLeavesNoFiles) {
    const fs::path received = install.path() / "entemp.wbp";
    // Two rounds show that a failure does not stop later ones from being reported. The answers
    // keep all requests, so the expected number of boxes equals the round: 1, then 2.
    for (int round = 1; round <= 2; ++round) {
        const fs::path plain = install.path() / "plain.bin";
        std::ofstream(plain, std::ios::binary) << "this is no zip archive";
        // The text is scrambled as a genuine package would be, so what comes out is readable but
        // no zip archive. The plain file is then removed, leaving the received one alone.
        EncryptorDecryptor(plain.string(), received.string()).encrypt();
        fs::remove(plain);

        send(RemoteExchangeDeduEv(received.string()));

        EXPECT_EQ(boxesCaptioned(GUIEventTarget::errorCaption).size(), static_cast<std::size_t>(round));
        EXPECT_FALSE(fs::exists(received)) << round;
        EXPECT_FALSE(fs::exists(install.path() / "temp.wbp")) << round;
        // The log is not cleared between rounds, so zero here also covers the round before.
        EXPECT_EQ(log->count("AllocWUBEv"), 0) << "no character came with it";
    }
    EXPECT_TRUE(openDialogs(HtmlDialog::Kind::starterHelp).empty()) << "the help follows an install only";
}

TEST_F(GuiTargetExchange, AMissingReceivedFileIsOneErrorAndNoScramblerBox) {
    send(RemoteExchangeDeduEv((install.path() / "engone.wbp").string()));
    // This counts boxes of any caption and the next line those with the error caption. Both being
    // 1 rules out a second box from another source.
    EXPECT_EQ(answers.asked().size(), 1U);
    EXPECT_EQ(boxesCaptioned(GUIEventTarget::errorCaption).size(), 1U);
}

TEST_F(GuiTargetExchange, TheExchangeStateFollowsThePartnerAndDisconnectClearsIt) {
    // The offer below takes the picked character, so the pick has to come first.
    Wub& wub = pickFirst();
    EXPECT_TRUE(gui().picked());

    send(ConnectEv());
    EXPECT_TRUE(gui().connected());
    OfferWubEv offer;
    // The handler writes the shown name into the event, which is read back below, so the offer is
    // a named variable.
    send(offer);
    EXPECT_TRUE(gui().offering());
    EXPECT_EQ(gui().offeredWub(), &wub);
    EXPECT_FALSE(OfferWubEv::textOf(offer.shownName).empty()) << "the offer carries the type's name";
    EXPECT_EQ(log->count("OpenWubEv"), 1) << "the offered character opens";
    send(PartnerReadyEv());
    EXPECT_TRUE(gui().partnerReady());
    send(RemoteOfferedEv("Comet", "301"));
    EXPECT_TRUE(gui().partnerOffered());
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().text, "Remote Offered: Comet");
    EXPECT_EQ(answers.asked().back().look, platform::MessageBoxLook::skinned);

    // One event must clear all four parts of the exchange state at once.
    send(DisconnectEv());
    EXPECT_FALSE(gui().connected());
    EXPECT_FALSE(gui().partnerReady());
    EXPECT_FALSE(gui().offering());
    EXPECT_FALSE(gui().partnerOffered());
    EXPECT_TRUE(gui().picked()) << "the pick stays";

    // The multiplayer client's own disconnections clear the same.
    for (int id : {PartnerLeftEv::id, PartnerLostEv::id}) {
        // The state is built up again for each event. Otherwise the second one would pass on flags
        // that the first had already cleared.
        send(ConnectEv());
        send(PartnerReadyEv());
        if (id == PartnerLeftEv::id) {
            send(PartnerLeftEv());
        } else {
            send(PartnerLostEv());
        }
        EXPECT_FALSE(gui().connected()) << id;
        EXPECT_FALSE(gui().partnerReady()) << id;
    }
}

TEST_F(GuiTargetExchange, OfferingWithNothingPickedSendsNothing) {
    OfferWubEv offer;
    // Without a pick the offer must end quietly: no viewer opens and no character counts as
    // offered.
    send(offer);
    EXPECT_FALSE(gui().offering());
    EXPECT_EQ(gui().offeredWub(), nullptr);
    EXPECT_EQ(log->count("OpenWubEv"), 0);
}

TEST_F(GuiTargetExchange, APickGoesWithItsCharacterOrItsTree) {
    Wub& wub = pickFirst();
    // The event carries just an id, so the target has to match it against the character it holds
    // as picked.
    send(RemoveWubfromTreeEv(wub.getId()));
    EXPECT_FALSE(gui().picked());
    EXPECT_EQ(gui().pickedWub(), nullptr);

    // The removal cleared the first pick, so a new one is made and offered. That way the rebuild
    // below has both a pick and an offer to forget.
    pickFirst();
    OfferWubEv offer;
    send(offer);
    ASSERT_NE(gui().offeredWub(), nullptr);
    // Rebuilding replaces the tree's items, so the target must not keep the pick and offer it took
    // from the old tree.
    frame->createTree(skinFile);
    EXPECT_EQ(gui().pickedWub(), nullptr) << "a rebuilt tree forgets the pick";
    EXPECT_EQ(gui().offeredWub(), nullptr);
    OfferWubEv again;
    send(again);
    // The single OpenWubEv belongs to the first offer; a count of 2 would mean that the forgotten
    // character was offered again.
    EXPECT_EQ(log->count("OpenWubEv"), 1) << "the stale pick is not offered";
}

} // namespace

namespace {

using namespace gui_target_test;

class GuiTargetDeal : public GuiTargetTest {
protected:
    GuiTargetDeal() : GuiTargetTest(DEDU_DEMO_DIR) {}
};

TEST_F(GuiTargetDeal, TheOfferedCharacterLeavesTheTreeAndTheOfferEnds) {
    Wub& wub = pickFirst();
    // The id is copied before the deal, so that the lookup afterwards needs nothing from the
    // character that was given away.
    const std::string id = wub.getId();
    send(ConnectEv());
    OfferWubEv offer;
    send(offer);
    // Sets the partner's side too, because the deal has to end both offers while leaving the
    // connection up.
    send(RemoteOfferedEv("Comet", "301"));
    ASSERT_TRUE(gui().offering());

    ExchangeDeduEv deal(&wub, "partner");
    send(deal);
    EXPECT_FALSE(gui().offering());
    EXPECT_FALSE(gui().partnerOffered());
    EXPECT_EQ(gui().offeredWub(), nullptr);
    EXPECT_FALSE(gui().picked()) << "the pick went with the character";
    EXPECT_TRUE(gui().connected()) << "the partner stays connected";
    TreeItem* left = itemOf(id);
    EXPECT_TRUE(left == nullptr ||
                left->image() == frame->treeView()->imageIndexOf(CTreeViewDedu::missingWub))
        << "the tree drops the character, or shows its type missing when it was the last";

    // A later offer has nothing to offer.
    OfferWubEv again;
    send(again);
    EXPECT_FALSE(gui().offering());
}

} // namespace
