// The rules of the main frame's commands that need no window: the single-instance reply, the
// enabling and ticking of the exchange commands, and the ABOUT address.
#include "hub/frame/CMainFrame.h"
#include "hub/frame/ExchangeCommandRules.h"
#include "hub/frame/FrameCommandIds.h"
#include "hub/frame/HelpPageAddress.h"

#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

namespace {

using platform::SingleInstance;

TEST(FrameCommandRules, AreYouMeAnswersGoOnOnlyToAnAgentOnlyStart) {
    EXPECT_EQ(CMainFrame::onAreYouMe(101), 303);
    for (const int query : {202, 0, 303, -1}) {
        EXPECT_EQ(CMainFrame::onAreYouMe(query), SingleInstance::areYouMe) << query;
        // The socket answers as the frame does.
        EXPECT_EQ(SingleInstance::answerFor(SingleInstance::Role::Hub, query), CMainFrame::onAreYouMe(query));
    }
}

TEST(FrameCommandRules, OfferNeedsReadyPartnerConnectionAndPickedCharacter) {
    for (int bits = 0; bits < 8; ++bits) {
        ExchangeState state;
        state.partnerReady = (bits & 1) != 0;
        state.connected = (bits & 2) != 0;
        state.picked = (bits & 4) != 0;
        // Neither the own offer nor the partner's plays a part.
        state.offering = true;
        state.partnerOffered = true;
        EXPECT_EQ(exchangeCommandEnabled(frame_command::offerSelected, state), bits == 7) << bits;
    }
}

TEST(FrameCommandRules, DealNeedsOwnOfferAndPartnerOffer) {
    struct Case {
        bool offering;
        bool partnerOffered;
        bool enabled;
    };
    for (const Case c : {Case {false, false, false}, Case {true, false, false}, Case {false, true, false},
                         Case {true, true, true}}) {
        ExchangeState state;
        state.offering = c.offering;
        state.partnerOffered = c.partnerOffered;
        state.connected = true;
        state.partnerReady = true;
        state.picked = true;
        EXPECT_EQ(exchangeCommandEnabled(frame_command::makeDeal, state), c.enabled)
            << c.offering << c.partnerOffered;
    }
}

TEST(FrameCommandRules, ConnectionAndOfferAreTickedByTheirStates) {
    ExchangeState state;
    EXPECT_FALSE(exchangeCommandChecked(frame_command::toggleConnection, state));
    EXPECT_FALSE(exchangeCommandChecked(frame_command::offerSelected, state));
    EXPECT_TRUE(exchangeCommandEnabled(frame_command::toggleConnection, state)) << "always available";
    state.connected = true;
    EXPECT_TRUE(exchangeCommandChecked(frame_command::toggleConnection, state));
    EXPECT_FALSE(exchangeCommandChecked(frame_command::offerSelected, state));
    state.offering = true;
    EXPECT_TRUE(exchangeCommandChecked(frame_command::offerSelected, state));
    EXPECT_FALSE(exchangeCommandChecked(frame_command::makeDeal, state));
}

TEST(FrameCommandRules, HelpAddressFromHomeSiteOrLocalSite) {
    struct Case {
        HelpPageSource source;
        std::string address;
    };
    const Case cases[] = {
        {{false, "", "http://site/", "bob", ""}, "http://site/\\QV_SITE//Help.htm?u_id=bob"},
        {{false, "", "http://site\\", "bob", "h_Album.htm"}, "http://site\\h_Album.htm?u_id=bob"},
        // Reserved characters of the id cannot end the value or add to the query.
        {{false, "", "http://site", "a&b=c d/é?#+%", ""},
         "http://site\\QV_SITE//Help.htm?u_id=a%26b%3Dc%20d%2F%C3%A9%3F%23%2B%25"},
        {{false, "", "http://site", "A-z_0.9~", ""}, "http://site\\QV_SITE//Help.htm?u_id=A-z_0.9~"},
        // A CD installation reads its local pages and carries no query.
        {{true, "/media/cd/site", "http://site", "bob", ""}, "/media/cd/site\\QV_SITE//Help.htm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpPageAddress(c.source), c.address) << c.source.userId;
    }
}

} // namespace
