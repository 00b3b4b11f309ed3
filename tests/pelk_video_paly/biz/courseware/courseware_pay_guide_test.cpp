/*
 * Covers the view shown when the extraction quota is used up, from the texts per membership tier
 * to the way through purchase and retry. The fixture puts quotas, panel state and membership in
 * place, builds the panel and hands back its guide view. The purchase test then follows one user
 * from payGuide to paying and on to generating, waiting for each step because requests and state
 * changes arrive after the click.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/widgets/pay_button.h"
#include "pelk_video_paly/biz/courseware/widget/course_pay_guide.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_panel.h"
#include "tests/pelk_video_paly/biz/courseware/course_views_env.h"

namespace pelk {
namespace courseware_pay_guide_test {

class CoursePayGuideTest : public testenv::CourseViewsTest {
protected:
    CoursewarePanel* panel = nullptr;

    CoursePayGuideTest() { service->gapMs = 0; }
    // The membership is set before the panel is built, so the first view already fits the tier.
    // Returns null if the panel shows another view; callers assert that.
    CoursePayGuide* openGuide(CoursePanelState state, const std::string& member) {
        auto s = support();
        // The two counts differ so that the offer line shows which one was used: NORMAL is offered
        // 20, SUPER_VIP 100.
        s.rightDetail = RightDetail{.svipCount = 20, .zvipCount = 100};
        store().dispatch(CourseUpdateAction{.support = s, .panelState = state});
        setMember(member);
        panel = new CoursewarePanel(window.get());
        panel->setGeometry(0, 0, kWidth, kHeight);
        panel->show();
        toolkit::drainPosted();
        return qobject_cast<CoursePayGuide*>(panel->view());
    }
};

TEST_F(CoursePayGuideTest, EachTierSeesItsLimitAndTheNextTiersOffer) {
    struct Case {
        std::string member;
        QString title;
        QStringList offer;
        QString button;
    };
    // Z_VIP has no tier above it and so gets neither offer nor button. "[mark]" stands where the
    // member mark sits in the line.
    const std::vector<Case> cases = {
        {"Z_VIP", "本月课件提取次数已达上限", {}, ""},
        {"SUPER_VIP",
         "课件提取次数已达上限",
         {"升级", "[mark]", "可尊享每月", "100", "次AI课件提取特权"},
         "开通SVIP+会员"},
        {"NORMAL",
         "今日限免次数已用完，请明天再试",
         {"也可升级", "[mark]", "尊享每月", "20", "次AI课件提取特权"},
         "开通SVIP会员"},
    };
    for (const auto& c : cases) {
        for (const auto state : {CoursePanelState::payGuide, CoursePanelState::paying}) {
            auto* guide = openGuide(state, c.member);
            ASSERT_NE(guide, nullptr) << c.member;
            EXPECT_EQ(guide->title(), c.title);
            EXPECT_EQ(guide->offerLine(), c.offer);
            EXPECT_EQ(guide->memberMark() != nullptr, !c.offer.isEmpty());
            if (c.button.isEmpty()) {
                EXPECT_EQ(guide->button(), nullptr);
            } else {
                ASSERT_NE(guide->button(), nullptr);
                // Once paying, the button reads the same for both tiers; before that it names the
                // tier on offer.
                EXPECT_EQ(guide->button()->text(),
                          state == CoursePanelState::paying ? "已支付并重试" : c.button);
                EXPECT_EQ(guide->button()->offersZVip(), c.member == "SUPER_VIP");
            }
            if (c.member == "NORMAL" && state == CoursePanelState::payGuide)
                testenv::screenshot(window.get(), "course_panel_pay_guide");
            delete panel;
        }
    }
}

TEST_F(CoursePayGuideTest, TheButtonOpensThePurchaseThenRetriesAfterPaying) {
    auto* guide = openGuide(CoursePanelState::payGuide, "NORMAL");
    ASSERT_NE(guide, nullptr);
    // Purchases are checked as an increase over this count, so earlier requests do not matter.
    const auto before = env.payRequests();
    click(guide->button());
    testenv::detail::settleOnRealEvents([&] { return slice().panelState == CoursePanelState::paying; },
                                        10000);
    toolkit::drainPosted();
    EXPECT_EQ(slice().panelState, CoursePanelState::paying);
    testenv::detail::settleOnRealEvents([&] { return env.payRequests() > before; }, 10000);
    EXPECT_EQ(env.payRequests(), before + 1) << "the purchase page opened";
    EXPECT_EQ(clicks("payguide").back()["button_name"], 0);

    // The view is fetched again because the change to paying may have replaced the guide that was
    // clicked.
    guide = qobject_cast<CoursePayGuide*>(panel->view());
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->button()->text(), "已支付并重试");
    click(guide->button());
    testenv::detail::settleOnRealEvents([&] { return !env.aiRequests("/ai/courseware/submit").empty(); },
                                        10000);
    testenv::detail::settleOnRealEvents([&] { return slice().panelState == CoursePanelState::generating; },
                                        10000);
    toolkit::drainPosted();
    EXPECT_EQ(env.aiRequests("/ai/courseware/submit").size(), 1u);
    EXPECT_EQ(clicks("payguide").back()["button_name"], 1);
    // Shell requests still open are answered before the fixture goes down.
    env.shell.answerAll();
}

}  // namespace courseware_pay_guide_test
}  // namespace pelk
