/*
 * Checks who is offered the membership discount in the title bar of a playing video and what a tap
 * on the offer sends. User changes go through the store, as in the running window, and the widget
 * is read again after the posted work has settled. The tap is followed to both its results, the
 * click statistic and the request to the shell.
 */
#include "pelk_video_paly/widgets/video_paly/header/cloud_svip_enter.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "tests/pelk_video_paly/widgets/side_panel/side_panel_screen.h"

using toolkit::Json;

namespace {

class Membership : public testenv::SidePanelScreen {
public:
    // Searches anew on each call and gives null when the place holds no offer, so the tests assert
    // it before use.
    pelk::CloudSVipEnter* offer() const {
        return video->header()->membershipPlace()->findChild<pelk::CloudSVipEnter*>();
    }
};

TEST_F(Membership, TheOfferIsForASignedInUserWithoutTheTopMemberships) {
    openAndPlay();
    struct Case {
        const char* name;
        std::string uid;
        const char* memberType;
        bool shown;
    };
    const Case cases[] = {
        {"no membership", "u1", "", true},   {"a plain member", "u1", "VIP", true},
        {"SVIP", "u1", "SUPER_VIP", false},  {"SVIP+", "u1", "Z_VIP", false},
        {"nobody signed in", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty type becomes an object without the member_type key, not a key with an empty
        // value.
        const Json member = *c.memberType ? Json{{"member_type", c.memberType}} : Json::object();
        pelk::store().dispatch(pelk::UpdateUserInfoAction{.uid = c.uid, .memberInfo = member});
        settle();
        ASSERT_TRUE(offer());
        EXPECT_EQ(offer()->offerShown(), c.shown);
        // A hidden offer takes no room; a shown one is 116 px wide, a 16 px left margin plus the
        // 100 px box.
        EXPECT_EQ(offer()->size(), c.shown ? QSize(16 + 100, 26) : QSize(0, 0));
    }
}

TEST_F(Membership, ASharePreviewHasNoOffer) {
    openAndPlay();
    markSharePreview();
    ASSERT_TRUE(offer());
    EXPECT_FALSE(offer()->offerShown());
}

TEST_F(Membership, ATapReportsItAndOpensTheDiscountPurchasePage) {
    openAndPlay();
    ASSERT_TRUE(offer() && offer()->offerShown());
    ASSERT_TRUE(offer()->isVisible()) << "the file information has loaded";
    clickOn(offer(), offer()->offerRect().center());
    EXPECT_EQ(clicks("svip_discount"), (std::vector<Json>{{{"c", "function"}, {"d", "svip_discount"}}}));
    const auto pay = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(pay.size(), 1u);
    EXPECT_EQ(pay[0]["data"], (Json{{"name", "openPay"}, {"entry", "video_svip_discount"}}));

    // The margin left of the box is not the offer.
    clickOn(offer(), QPoint(4, 13));
    EXPECT_EQ(clicks("svip_discount").size(), 1u);
}

}  // namespace
