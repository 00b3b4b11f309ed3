/*
 * Each test puts a panel state into the shared store, builds a real panel on the test window, and
 * then inspects the view that the panel chose and the requests and statistics that the environment
 * recorded. Store contents and UI flags outlive a panel, so tests that loop over cases delete the
 * panel and set or reset the state between rounds. Clicks that reach a service finish later, so
 * those tests wait for a condition before they check. The offer tests extend the panel fixture
 * with a helper that starts in the generateGuide state with a chosen grant status.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_panel.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "pelk_video_paly/biz/ai/widgets/ai_generating_image.h"
#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/biz/courseware/widget/course_generate_guide.h"
#include "pelk_video_paly/biz/courseware/widget/course_message_view.h"
#include "pelk_video_paly/biz/courseware/widget/course_tab_host.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "tests/pelk_video_paly/biz/courseware/course_views_env.h"

namespace pelk {
namespace courseware_panel_test {

using testenv::CourseViewsTest;

constexpr const char* kSubmit = "/ai/courseware/submit";

class CoursewarePanelTest : public CourseViewsTest {
protected:
    // Null until open() runs. Each open() overwrites it, so a test that opens again has to delete
    // the old panel first.
    CoursewarePanel* panel = nullptr;

    CoursewarePanelTest() { service->gapMs = 0; }
    // The store has to be filled before this call if the first view is to show a certain state.
    // Draining after show() runs the work posted meanwhile, so the view and its geometry can be
    // checked on return.
    void open() {
        panel = new CoursewarePanel(window.get());
        panel->setGeometry(0, 0, kWidth, kHeight);
        panel->show();
        toolkit::drainPosted();
    }
    // Null when the panel shows another kind of view, which is why tests assert it before using
    // it.
    CourseMessageView* message() const { return qobject_cast<CourseMessageView*>(panel->view()); }
    // Until the thunk a click started has had its answer.
    void settleUntil(const std::function<bool()>& done) {
        // The outcome of the wait is not passed on, so a test that depends on the condition has to
        // check it again afterwards.
        testenv::detail::settleOnRealEvents(done, 10000);
        toolkit::drainPosted();
    }
};

TEST_F(CoursewarePanelTest, LoadingShowsTheTurningImageBesideItsText) {
    open();
    auto* image = panel->view()->findChild<RotateLoadingImage*>();
    auto* text = panel->view()->findChild<QLabel*>();
    ASSERT_TRUE(image && text);
    EXPECT_EQ(image->size(), QSize(16, 16));
    EXPECT_EQ(text->text(), "数据加载中...");
    // QRect::right() is left + width - 1, hence the extra 1: an image from 0 with width 16 has
    // right() 15, and a text starting at 24 gives 24 - 15 - 1 = 8.
    EXPECT_EQ(text->geometry().left() - image->geometry().right() - 1, 8);
    testenv::screenshot(window.get(), "course_panel_init");
}

TEST_F(CoursewarePanelTest, GeneratingShowsTheAnimationAndTheTaskMessageBelowIt) {
    struct Case {
        std::string taskMsg;
        QString shown;
    };
    // An empty task message falls back to the panel's own text; any other message replaces that
    // text as it stands.
    for (const auto& c : {Case{"", "AI课件生成中，预计需要5-20分钟"},
                          Case{"排队中，前面还有3个任务", "排队中，前面还有3个任务"}}) {
        auto data = std::make_shared<CourseData>();
        data->task = CourseTask{.msg = c.taskMsg, .taskId = "t", .status = 1};
        store().dispatch(CourseUpdateAction{.data = data, .panelState = CoursePanelState::generating});
        open();
        ASSERT_NE(message(), nullptr);
        EXPECT_EQ(message()->text(), c.shown);
        auto* animation = message()->pictureView();
        EXPECT_NE(qobject_cast<AiGeneratingImage*>(animation), nullptr)
            << "the summary's generating animation";
        EXPECT_EQ(animation->size(), QSize(144, 108));
        // The same pixel arithmetic downwards: an animation from 0 with height 108 has bottom()
        // 107, so a label at 146 is 38 below it.
        EXPECT_EQ(message()->label()->geometry().top() - animation->geometry().bottom() - 1, 38);
        EXPECT_EQ(message()->button(), nullptr);
        if (c.taskMsg.empty()) testenv::screenshot(window.get(), "course_panel_generating");
        // Without this the next open() would put a second panel beside this one, both following
        // the same store.
        delete panel;
    }
}

TEST_F(CoursewarePanelTest, ErrorViewsSayWhyAndOfferARetryWhereOneCanHelp) {
    struct Case {
        CoursePanelState state;
        std::optional<std::string> tips;
        QString text;
        bool retry;
        const char* errorType;
    };
    // Tips from the service take the place of the default text. Only notSupport goes without a
    // retry button, and a taskError without tips shows no text at all.
    const std::vector<Case> cases = {
        {CoursePanelState::notSupport, std::nullopt, "当前视频暂不支持提取课件", false, ""},
        {CoursePanelState::notSupport, "视频过短", "视频过短", false, ""},
        {CoursePanelState::taskError, std::nullopt, "", true, "2"},
        {CoursePanelState::taskError, "生成失败了", "生成失败了", true, "2"},
        {CoursePanelState::notNetwork, std::nullopt, "网络异常，请稍后重试", true, "1"},
    };
    store().dispatch(CourseUpdateAction{.support = support()});
    int retries = 0;
    for (const auto& c : cases) {
        // Tips are dispatched in every round, absent ones included, so that those of the case
        // before do not carry over into this one.
        store().dispatch(CourseUpdateAction{.errorTips = c.tips.value_or("")});
        setPanelState(c.state);
        open();
        ASSERT_NE(message(), nullptr);
        EXPECT_EQ(message()->text(), c.text);
        EXPECT_EQ(message()->pictureView()->size(), QSize(114, 114));
        // This has to be an ASSERT, because the block below uses the button without another check.
        ASSERT_EQ(message()->button() != nullptr, c.retry) << int(c.state);
        testenv::screenshot(window.get(), ("course_panel_error_" + std::to_string(int(c.state))).c_str());
        if (c.retry) {
            EXPECT_EQ(message()->button()->text(), "重新生成");
            EXPECT_EQ(message()->button()->size(), QSize(100, 40));
            click(message()->button());
            ++retries;
            // The recorded requests are not cleared between cases, so the count is compared with
            // the running number of retries: 1, 2, then 3. The second wait is for the state, which
            // may change later than the request is seen.
            settleUntil([&] { return int(env.aiRequests(kSubmit).size()) == retries; });
            settleUntil([&] { return slice().panelState == CoursePanelState::generating; });
            ASSERT_EQ(int(env.aiRequests(kSubmit).size()), retries) << "the retry went to the service";
            EXPECT_EQ(clicks("err").back()["error_type"], c.errorType);
            store().dispatch(CourseResetAction{});
            // The reset also drops the support data that was set before the loop, so it is put
            // back for the next case.
            store().dispatch(CourseUpdateAction{.support = support()});
        }
        delete panel;
    }
    EXPECT_EQ(int(clicks("err").size()), retries);
}

TEST_F(CoursewarePanelTest, EachStateIsReportedOnceWhenTheTabTurnsToIt) {
    open();
    for (const auto state :
         {CoursePanelState::generating, CoursePanelState::generateGuide, CoursePanelState::content,
          CoursePanelState::payGuide, CoursePanelState::paying, CoursePanelState::notSupport,
          CoursePanelState::notNetwork, CoursePanelState::taskError, CoursePanelState::init,
          CoursePanelState::taskError}) {
        setPanelState(state);
    }
    // A retry that fails again stays in the error: no second report.
    store().dispatch(CourseUpdateAction{.errorTips = "又失败了"});
    toolkit::drainPosted();
    // Eight reports come from the opening and ten state changes. The first belongs to the panel
    // itself, as in the tab host test, so three of the changes add nothing. taskError is entered
    // twice with init in between, which gives error_2 twice.
    EXPECT_EQ(stateExposures(), (std::vector<std::string>{"panel", "generation", "display", "payguide",
                                                          "error_0", "error_1", "error_2", "error_2"}));
    EXPECT_EQ(panel->shownState(), CoursePanelState::taskError);
}

TEST_F(CoursewarePanelTest, TheTabHostMakesThePanelOnlyWhileTheCourseTabIsCurrent) {
    setPanelState(CoursePanelState::content);
    // The slice already says content before the host exists; that alone must not create a panel
    // while another tab is current.
    CourseTabHost host(window.get());
    store().dispatch(UpdateWindowStateAction{.panelState = PanelState::series});
    toolkit::drainPosted();
    EXPECT_EQ(host.panel(), nullptr);
    showCourseTab();
    ASSERT_NE(host.panel(), nullptr);
    EXPECT_EQ(stateExposures(), (std::vector<std::string>{"panel", "display"}));
    store().dispatch(UpdateWindowStateAction{.panelState = PanelState::series});
    toolkit::drainPosted();
    EXPECT_EQ(host.panel(), nullptr);
    EXPECT_EQ(slice().panelState, CoursePanelState::content) << "the slice outlives the panel";
    showCourseTab();
    // The second visit builds a new panel, which reports itself and its state again although the
    // slice never changed.
    EXPECT_EQ(stateExposures(), (std::vector<std::string>{"panel", "display", "panel", "display"}));
}

class CourseOfferTest : public CoursewarePanelTest {
protected:
    CourseGenerateGuide* offer() const { return qobject_cast<CourseGenerateGuide*>(panel->view()); }
    // Grant status 1 means that no agreement is needed, 0 that it is. An empty member leaves the
    // membership as it was. The ASSERT only ends this helper; the calling test runs on after a
    // failure.
    void openOffer(std::int64_t grantStatus, const std::string& member = "") {
        auto s = support();
        s.grantStatus = grantStatus;
        store().dispatch(CourseUpdateAction{.support = s, .panelState = CoursePanelState::generateGuide});
        if (!member.empty()) setMember(member);
        open();
        ASSERT_NE(offer(), nullptr);
    }
};

TEST_F(CourseOfferTest, TheAgreementRowShowsOnlyWhileTheAgreementIsNeeded) {
    openOffer(1);
    EXPECT_EQ(offer()->agreementRow(), nullptr);
    delete panel;
    openOffer(0);
    ASSERT_NE(offer()->agreementRow(), nullptr);
    EXPECT_EQ(offer()->link()->text(), "《Pelk网盘AI服务协议》");
    EXPECT_EQ(offer()->button()->size(), QSize(240, 50));
    testenv::screenshot(window.get(), "course_panel_offer");

    // The box follows the window's flag both ways.
    click(offer()->check());
    EXPECT_TRUE(UiState::instance().isAiProtocolAgreed.value());
    click(offer()->check());
    EXPECT_FALSE(UiState::instance().isAiProtocolAgreed.value());

    click(offer()->link());
    // The link ends in a request to the shell that arrives later than the click, so the test waits
    // for it before reading the list.
    settleUntil([&] { return !env.shell.requests("sys.evokeMainWindow").empty(); });
    const auto asked = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"]["name"], "openAIProtocol");
}

TEST_F(CourseOfferTest, TheFreeBadgeIsForUsersWithoutMembership) {
    struct Case {
        std::string member;
        bool badge;
    };
    for (const auto& c : {Case{"NORMAL", true}, Case{"SUPER_VIP", false}, Case{"Z_VIP", false}}) {
        openOffer(1, c.member);
        EXPECT_EQ(offer()->freeBadge() != nullptr, c.badge) << c.member;
        delete panel;
    }
}

TEST_F(CourseOfferTest, ExtractingReportsTheAgreementAndSubmitsOnlyWhenAllowed) {
    struct Case {
        std::int64_t grant;
        bool ticked;
        const char* state;
        bool submits;
    };
    // The reported state tells the three situations apart: "0" when no agreement is needed, "1"
    // when it is needed and ticked, "2" when it is needed but not ticked. Only the last one stops
    // the submit and shows the toast.
    const std::vector<Case> cases = {{1, false, "0", true}, {0, true, "1", true}, {0, false, "2", false}};
    std::size_t submits = 0;
    for (const auto& c : cases) {
        // A submit in the case before left the slice in generating, so each round starts from a
        // clean slice.
        store().dispatch(CourseResetAction{});
        UiState::instance().isAiProtocolAgreed.setValue(c.ticked);
        openOffer(c.grant);
        clearToast();
        click(offer()->button());
        EXPECT_EQ(clicks("generation").back()["state"], c.state);
        if (c.submits) {
            ++submits;
            settleUntil([&] { return slice().panelState == CoursePanelState::generating; });
            // A submit may bring up a toast of its own; it just must not be the one asking for the
            // agreement.
            if (toast()) {
                EXPECT_NE(toast()->text, "请先阅读并同意《Pelk网盘AI服务协议》");
            }
        } else {
            ASSERT_TRUE(toast());
            EXPECT_EQ(toast()->text, "请先阅读并同意《Pelk网盘AI服务协议》");
        }
        // The count runs over all cases: 1, 2, and still 2 after the refused click.
        EXPECT_EQ(env.aiRequests(kSubmit).size(), submits);
        delete panel;
        // The next case's click is outside the quiet time.
        testenv::clock().advance(CourseGenerateGuide::kSubmitThrottleMs + 1);
    }
}

TEST_F(CourseOfferTest, TwoClicksWithinTheQuietTimeSubmitOnce) {
    openOffer(1);
    click(offer()->button());
    // One millisecond short of the quiet time, so the second click is still held back. It is
    // reported all the same, since reporting does not go through the throttle.
    testenv::clock().advance(CourseGenerateGuide::kSubmitThrottleMs - 1);
    click(offer()->button());
    settleUntil([&] { return slice().panelState == CoursePanelState::generating; });
    EXPECT_EQ(env.aiRequests(kSubmit).size(), 1u);
    EXPECT_EQ(clicks("generation").size(), 2u) << "each click is reported";
}

}  // namespace courseware_panel_test
}  // namespace pelk
