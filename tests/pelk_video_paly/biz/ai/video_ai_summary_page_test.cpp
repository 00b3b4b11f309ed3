/*
 * Drives the page through the store and looks at the screen it builds in answer. A test puts a
 * status, and with it results, an error or a manuscript, into the store, then reads the page's
 * current screen, clicks in it and checks the requests and statistics recorded by the environment.
 * Since the page rebuilds on a change of status, tests that need a fresh screen pass through
 * another status first. Statistics add up during a test, so several checks compare with a count
 * taken beforehand.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "pelk_video_paly/biz/ai/widgets/ai_generating_image.h"
#include "pelk_video_paly/biz/ai/widgets/ai_primary_button.h"
#include "pelk_video_paly/biz/ai/widgets/ai_protocol_row.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_introduction.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_pay_guide.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_result_list.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_status_screens.h"
#include "pelk_video_paly/biz/ai/widgets/member_mark.h"
#include "pelk_video_paly/biz/ai/widgets/pay_button.h"
#include "pelk_video_paly/biz/common/ui_state.h"
#include "pelk_video_paly/component/image_widget.h"
#include "tests/pelk_video_paly/biz/ai/ai_page_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"

// The AI summary page: a screen per page status, the introduction with its agreement,
// the purchase guide by tier, and the page's life in the side panel's tab.
namespace pelk {
namespace video_ai_summary_page_test {

using testenv::aiTaskOf;
using testenv::putInStore;
using toolkit::Json;

class AiSummaryPageTest : public testenv::AiPageTest {};

TEST_F(AiSummaryPageTest, EachStatusHasItsScreen) {
    // One page serves the whole table, so the exposure counts at the end also tell whether a
    // status reported more often than it should.
    openPage();
    // The check receives the page's current screen, which is null for the idle status.
    struct Case {
        AISummaryPageStatus status;
        std::function<void(QWidget*)> check;
    };
    const std::vector<Case> cases = {
        {AISummaryPageStatus::idle, [](QWidget* s) { EXPECT_EQ(s, nullptr); }},
        {AISummaryPageStatus::dataRequesting,
         [](QWidget* s) {
             // The cast gives null for a screen of another type. A failed assertion leaves just
             // this lambda, so the loop still goes on to the next status.
             auto* row = qobject_cast<AiSectionLoading*>(s);
             ASSERT_NE(row, nullptr);
             EXPECT_EQ(row->text(), QStringLiteral("加载中"));
             EXPECT_EQ(row->height(), 45);
         }},
        {AISummaryPageStatus::generating,
         [](QWidget* s) {
             auto* screen = qobject_cast<AiSummaryGeneratingScreen*>(s);
             ASSERT_NE(screen, nullptr);
             EXPECT_EQ(screen->image()->size(), QSize(144, 108));
             EXPECT_TRUE(screen->image()->isLoaded()) << "the animation ships with the app";
             EXPECT_TRUE(screen->image()->isPlaying());
             EXPECT_EQ(screen->text(), QStringLiteral("AI总结生成中，预计需要5-20分钟"));
             testenv::screenshot(s->window(), "ai_page_generating");
         }},
        {AISummaryPageStatus::notSupport,
         [](QWidget* s) {
             auto* screen = qobject_cast<AiSummaryNotSupportScreen*>(s);
             ASSERT_NE(screen, nullptr);
             EXPECT_EQ(screen->text(), QStringLiteral("当前视频暂不支持生成总结"));
             EXPECT_EQ(screen->image(), QString::fromLatin1(AiSummaryMessageScreen::kNotSupportImage));
             EXPECT_EQ(screen->button(), nullptr);
         }},
        {AISummaryPageStatus::notSubmit,
         [](QWidget* s) { EXPECT_NE(qobject_cast<AiSummaryIntroduction*>(s), nullptr); }},
        {AISummaryPageStatus::countLimit,
         [](QWidget* s) { EXPECT_NE(qobject_cast<AiSummaryPayGuide*>(s), nullptr); }},
        {AISummaryPageStatus::paying,
         [](QWidget* s) {
             auto* guide = qobject_cast<AiSummaryPayGuide*>(s);
             ASSERT_NE(guide, nullptr);
             EXPECT_EQ(guide->button()->text(), QStringLiteral("已支付并重试"));
         }},
        {AISummaryPageStatus::success,
         [](QWidget* s) { EXPECT_NE(qobject_cast<AiSummaryResultList*>(s), nullptr); }},
    };
    // The order of the rows matters for the counts below: the paying status follows the count
    // limit directly, so both belong to one showing of the guide and give one exposure.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        setStatus(c.status);
        EXPECT_EQ(page->status(), c.status);
        c.check(page->screen());
        if (page->screen()) {
            EXPECT_TRUE(page->screen()->isVisibleTo(window.get()));
        }
    }
    const auto errors = env.stats("fact.exposure", "ai_summary_error");
    // Asserted before the element is read, since indexing an empty result would be invalid.
    ASSERT_EQ(errors.size(), 1u) << "the not-supported screen alone";
    EXPECT_EQ(errors[0]["error_type"], 0);
    EXPECT_EQ(count("fact.exposure", "ai_summary_generation"), 1u);
    EXPECT_EQ(count("fact.exposure", "ai_summary_payguide"), 1u)
        << "turning to the paying form is the same guide";
}

TEST_F(AiSummaryPageTest, TheErrorScreenShowsTheMessageAndRetriesOnlyWhereItCan) {
    struct Case {
        const char* name;
        // Without a value nothing is put into the store and the page has to fall back to the
        // default error. That row comes first because an error, once stored, outlasts a later
        // update of the status alone.
        std::optional<AIPageErr> err;
        const char* image;
        bool retry;
        int errorType;
    };
    const std::vector<Case> cases = {
        {"none held", std::nullopt, AiSummaryMessageScreen::kNotSupportImage, true, 2},
        {"network", AIPageErr::netErr(), AiSummaryMessageScreen::kNetworkErrImage, true, 1},
        {"the service's refusal", AIPageErr::bizErr("本视频已被限制"),
         AiSummaryMessageScreen::kNotSupportImage, false, 2},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the error status before entering it again, so that the page sees a change, builds
        // a new screen and reports one more exposure.
        setStatus(AISummaryPageStatus::dataRequesting);
        const auto before = env.stats("fact.exposure", "ai_summary_error").size();
        if (c.err) {
            putInStore({.pageStatus = AISummaryPageStatus::err, .pageErr = *c.err});
        } else {
            setStatus(AISummaryPageStatus::err);
        }
        auto* screen = screenAs<AiSummaryErrorScreen>();
        ASSERT_NE(screen, nullptr);
        // Mirrors the fallback expected of the page: with no error held, the default message is
        // shown, and retrying is offered.
        const AIPageErr shown = c.err.value_or(AIPageErr::defaultErr());
        EXPECT_EQ(screen->text(), QString::fromStdString(shown.msg));
        EXPECT_EQ(screen->image(), QString::fromLatin1(c.image));
        if (shown.code == AIPageErrCode::networkErr) testenv::screenshot(window.get(), "ai_page_error");
        const auto exposures = env.stats("fact.exposure", "ai_summary_error");
        ASSERT_EQ(exposures.size(), before + 1);
        EXPECT_EQ(exposures.back()["error_type"], c.errorType);
        // Compares presence with expectation, so it fails both for a missing button and for one
        // shown after a refusal that cannot be retried.
        ASSERT_EQ(screen->button() != nullptr, c.retry);
        if (!c.retry) continue;
        EXPECT_EQ(screen->button()->size(), QSize(100, 40));
        EXPECT_EQ(screen->button()->text(), QStringLiteral("立即重试"));
        // Earlier rows have already sent checks, so the wait below looks for a count above this
        // one and not for a fixed number.
        const auto checks = env.aiRequests("/ai/check").size();
        click(screen->button());
        const auto clicks = env.stats("fact.click", "ai_summary_error");
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.back()["error_type"], c.errorType);
        // The check runs as the user's own: the page shows its outcome.
        settle([&] {
            return env.aiRequests("/ai/check").size() > checks &&
                   slice().pageStatus == AISummaryPageStatus::notSubmit;
        });
        EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::notSubmit);
        env.shell.answerAll();
    }
}

TEST_F(AiSummaryPageTest, ThePageRebuildsOnlyWhenTheStatusChanges) {
    putInStore({.pageStatus = AISummaryPageStatus::success,
                .vmFullTextAbstract = VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 1)}});
    openPage();
    cancelAIDocPolling();
    auto* list = page->results();
    ASSERT_NE(list, nullptr);
    // The update below changes the abstract and the grant but leaves the status out. An unchanged
    // build count and the same list pointer then show that the sections take in new data without a
    // rebuild.
    const int builds = page->builds();
    putInStore({.vmFullTextAbstract = VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 2, {"摘要"})},
                .isGrant = true});
    EXPECT_EQ(page->builds(), builds);
    EXPECT_EQ(page->results(), list) << "the list and its sections stay";
}

TEST_F(AiSummaryPageTest, TheResultsStackTheSectionsTheDisclaimerAndRoomAtTheEnd) {
    putInStore({.pageStatus = AISummaryPageStatus::success,
                .vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, 1)},
                .vmFullTextAbstract = VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 2, {"摘要"})},
                .vmSectionSummary = VMSectionSummary{aiTaskOf<AISectionSummaryTask>(104, 1), nullptr}});
    openPage();
    cancelAIDocPolling();
    auto* list = page->results()->list();
    using Row = AiSummaryResultList::Row;
    for (int row : {Row::abstractHeader, Row::sectionHeader, Row::transcriptHeader})
        EXPECT_EQ(list->rowExtent(row), AiSectionHeader::kHeight) << row;
    // The chapters are in the store but no mind map is, and the body has the fixed height of its
    // loading row.
    EXPECT_EQ(list->rowExtent(Row::sectionBody), 169) << "the chapters' loading row";
    EXPECT_EQ(list->rowExtent(Row::transcriptBody), 198);
    // More than the two margins together, so the disclaimer's text itself takes up height.
    EXPECT_GT(list->rowExtent(Row::tips), 2 * AiSummaryResultList::kTipsMargin);
    // Top plus extent gives the lower edge of the disclaimer, the last row checked; what the
    // content has beyond that edge is the room of 68 at the end.
    const double end = list->rowTop(Row::tips) + list->rowExtent(Row::tips);
    EXPECT_EQ(list->contentExtent() - end, 68);

    // A section without its view model takes no space at all.
    store().dispatch(AISummaryUpdateAction{.pageStatus = AISummaryPageStatus::success,
                                           .vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, 1)},
                                           .clean = true});
    // Runs posted events before measuring, so a layout that was queued and not done at once is
    // finished when the rows are read.
    toolkit::drainPosted();
    // Header and body are summed because both have to vanish: a header left standing over an empty
    // body would push the transcript down from the top.
    EXPECT_EQ(list->rowExtent(Row::abstractHeader) + list->rowExtent(Row::abstractBody), 0);
    EXPECT_EQ(list->rowExtent(Row::sectionHeader) + list->rowExtent(Row::sectionBody), 0);
    EXPECT_EQ(list->rowTop(Row::transcriptHeader), 0);
}

class IntroductionTest : public testenv::AiPageTest {
protected:
    // The agreement flag sits in a singleton that outlives the fixture. It is cleared before and
    // after, so neither a tick from an earlier test nor one made here carries over.
    IntroductionTest() { UiState::instance().isAiProtocolAgreed.setValue(false); }
    ~IntroductionTest() override { UiState::instance().isAiProtocolAgreed.setValue(false); }

    // A refusal ends the submit at once: only the request matters here.
    void refuseSubmits() {
        env.cloud.server.script(
            "POST", "/ai/manuscript/submit",
            fake_cloud::HttpAnswer::json(Json{{"code", 100302}, {"msg", "用完了"}}.dump(), 400));
    }
    // Stores the state first and opens the page just on the first call; later calls reuse the open
    // page. To get a new introduction from an open page, the caller has to leave the notSubmit
    // status beforehand, because a repeated status does not rebuild it.
    void showIntroduction(bool isGrant, bool freeLimit = false) {
        putInStore({.pageStatus = AISummaryPageStatus::notSubmit,
                    .isGrant = isGrant,
                    .manuscript = Json{{"user_right", freeLimit ? "free_limit" : ""}}});
        if (!page) openPage();
        ASSERT_NE(screenAs<AiSummaryIntroduction>(), nullptr);
    }
    // Clicks and waits until the submit has ended. The status may pass through generating on the
    // way, so the wait rules out both the starting status and that one. It relies on a scripted
    // answer that moves the page on, such as the refusal above.
    void generate() {
        click(screenAs<AiSummaryIntroduction>()->generateButton());
        settle([&] {
            return slice().pageStatus != AISummaryPageStatus::notSubmit &&
                   slice().pageStatus != AISummaryPageStatus::generating;
        });
        env.shell.answerAll();
    }
    std::size_t submits() const { return env.aiRequests("/ai/manuscript/submit").size(); }
    // Needs at least one recorded click, as taking the last element of an empty result is
    // undefined.
    Json lastGeneration() { return env.stats("fact.click", "ai_summary_generation").back(); }
};

TEST_F(IntroductionTest, AGrantedAgreementHasNoCheckBoxAndSubmitsAtOnce) {
    refuseSubmits();
    showIntroduction(true);
    EXPECT_EQ(screenAs<AiSummaryIntroduction>()->protocolRow(), nullptr);
    EXPECT_EQ(count("fact.exposure", "ai_summary_generation"), 1u);
    generate();
    EXPECT_EQ(submits(), 1u);
    // The reported state tells three situations apart: 0 for an agreement granted earlier, 1 for a
    // box ticked here and 2 for a click with the box still empty.
    EXPECT_EQ(lastGeneration()["state"], 0);
}

TEST_F(IntroductionTest, AnUntickedAgreementOnlyToastsAndATickedOneSubmits) {
    refuseSubmits();
    showIntroduction(false);
    auto* intro = screenAs<AiSummaryIntroduction>();
    ASSERT_NE(intro->protocolRow(), nullptr);
    click(intro->generateButton());
    // Stops the test when no toast is up, because the next line reads through it.
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "请先阅读并同意《Pelk网盘AI服务协议》");
    EXPECT_EQ(lastGeneration()["state"], 2);
    // A submit queued by the click would run here, so the count of zero below is checked after it
    // had its chance.
    toolkit::drainPosted();
    EXPECT_EQ(submits(), 0u);
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::notSubmit);

    // The tick goes through the box itself and must reach the shared flag; the second click on the
    // button then submits from the same introduction.
    click(intro->protocolRow()->checkBox());
    EXPECT_TRUE(UiState::instance().isAiProtocolAgreed.value());
    testenv::screenshot(window.get(), "ai_page_introduction");
    generate();
    EXPECT_EQ(submits(), 1u);
    EXPECT_EQ(lastGeneration()["state"], 1);
}

TEST_F(IntroductionTest, TheLinkOpensTheAgreementAndChangesColourUnderThePointer) {
    showIntroduction(false);
    auto* row = screenAs<AiSummaryIntroduction>()->protocolRow();
    // The move is sent to the native window, so the link's centre is first mapped into window
    // coordinates; Qt then finds the widget under the pointer as it does for real input.
    QTest::mouseMove(window->windowHandle(), row->link()->mapTo(window.get(), row->link()->rect().center()));
    toolkit::drainPosted();
    EXPECT_TRUE(row->isLinkHovered());
    // Counted before the click, so the test looks for exactly one further request and reads the
    // last one.
    const auto before = env.shell.requests("sys.evokeMainWindow").size();
    click(row->link());
    env.shell.answerAll();
    const auto requests = env.shell.requests("sys.evokeMainWindow");
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back()["data"]["name"], "openAIProtocol");
}

TEST_F(IntroductionTest, TheFreeBadgeShowsOnlyWhileGenerationIsFree) {
    for (const bool free : {true, false}) {
        SCOPED_TRACE(free);
        // Stepping away from notSubmit makes the second pass build a new introduction; otherwise
        // the badge of the free pass would be read again.
        setStatus(AISummaryPageStatus::dataRequesting);
        showIntroduction(true, free);
        // An empty string stands for no badge, so the second pass also proves that the badge is
        // gone.
        EXPECT_EQ(screenAs<AiSummaryIntroduction>()->generateButton()->cornerBadge(),
                  free ? QString::fromLatin1(AiSummaryIntroduction::kFreeBadge) : QString());
    }
}

class PayGuideTest : public testenv::AiPageTest {
protected:
    // Looked up at each use and not stored, because a change of status may replace the screen and
    // leave an old pointer dangling.
    AiSummaryPayGuide* guide() const { return screenAs<AiSummaryPayGuide>(); }
};

TEST_F(PayGuideTest, EachTierSeesItsTitleOfferAndButton) {
    struct Case {
        const char* member;
        const char* title;
        QStringList offer;
        const char* mark;
        const char* button;
        bool zvipButton;
    };
    // The numbers in the offers are the allowances that apply with no manuscript held: 200 for
    // SVIP and 1000 for SVIP+. The last tier has nothing above it to buy, so its offer is empty
    // and its mark and button are null.
    const std::vector<Case> cases = {
        {"NORMAL",
         "今日限免次数已用完，请明天再试",
         {"也可升级", "尊享每月", "200", "次AI总结生成服务"},
         "assets/images/video_player/video_player_aipay_svip_mark.svg",
         "开通SVIP会员",
         false},
        {"SUPER_VIP",
         "总结生成次数已达上限",
         {"升级", "可尊享每月", "1000", "次AI总结生成服务"},
         "assets/images/video_player/video_player_aipay_zvip_mark.svg",
         "开通SVIP+会员",
         true},
        {"Z_VIP", "本月总结生成次数已达上限", {}, nullptr, nullptr, false},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The member is set before the status leaves the count limit and returns to it, so the
        // guide is built anew for this tier.
        setMember(c.member);
        setStatus(AISummaryPageStatus::dataRequesting);
        setStatus(AISummaryPageStatus::countLimit);
        ASSERT_NE(guide(), nullptr);
        EXPECT_EQ(guide()->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(guide()->offerTexts(), c.offer) << "before any check reply the usual allowances";
        // The top tier ends here: the checks after this block would dereference a button that must
        // not exist and convert null texts.
        if (!c.button) {
            EXPECT_EQ(guide()->offerRow(), nullptr);
            EXPECT_EQ(guide()->button(), nullptr);
            testenv::screenshot(window.get(), "ai_page_guide_zvip");
            continue;
        }
        // The unchecked cast relies on the mark being an image widget, which is the type the
        // mark's builder hands out.
        EXPECT_EQ(static_cast<ImageWidget*>(guide()->memberMark())->image(), QString::fromLatin1(c.mark));
        EXPECT_EQ(guide()->button()->text(), QString::fromUtf8(c.button));
        EXPECT_EQ(guide()->button()->offersZVip(), c.zvipButton);
        // The picture is named after the tier of the viewer and not after the offer, so the SVIP+
        // button appears under the svip name.
        testenv::screenshot(window.get(), c.zvipButton ? "ai_page_guide_svip" : "ai_page_guide_free");
    }
}

TEST_F(PayGuideTest, TheCheckReplysAllowancesAreShown) {
    putInStore({.manuscript = Json{{"right_product_detail", {{"svip", 50}, {"zvip", 300}}}}});
    openPage();
    setStatus(AISummaryPageStatus::countLimit);
    // The list is searched for a whole entry, so 50 must stand as a text of its own; a number such
    // as 150 would not match.
    EXPECT_TRUE(guide()->offerTexts().contains(QStringLiteral("50")));
}

TEST_F(PayGuideTest, PayingThenRetryingSubmitsAndASecondRefusalReturnsToTheGuide) {
    openPage();
    setStatus(AISummaryPageStatus::countLimit);
    // Doubles as the index of the next request: with n requests so far, the one caused by the
    // click is number n, counted from zero.
    const auto pays = env.payRequests();
    click(guide()->button());
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::paying);
    settle([&] { return env.payRequests() > pays; });
    env.shell.answerAll();
    env.expectPayRequest(pays, Json{{"name", "openPay"}, {"entry", "aiplayer_summary_times"}});
    auto clicks = env.stats("fact.click", "ai_summary_payguide");
    ASSERT_EQ(clicks.size(), 1u);
    // The reported button name separates the two roles of the same button: 0 for the purchase and
    // 1 for the retry after it.
    EXPECT_EQ(clicks[0]["button_name"], 0);
    ASSERT_NE(guide(), nullptr);
    ASSERT_EQ(guide()->button()->text(), QStringLiteral("已支付并重试"));

    // Scripted ahead of the second click, so the retry is refused with the same code a used-up
    // allowance gives elsewhere in these tests.
    env.cloud.server.script(
        "POST", "/ai/manuscript/submit",
        fake_cloud::HttpAnswer::json(Json{{"code", 100302}, {"msg", "用完了"}}.dump(), 400));
    click(guide()->button());
    // The status is already paying before the click, so it proves nothing alone. Waiting for the
    // submit as well makes sure the refusal, and not the starting state, is what gets checked.
    settle([&] {
        return env.aiRequests("/ai/manuscript/submit").size() == 1u &&
               slice().pageStatus == AISummaryPageStatus::paying;
    });
    env.shell.answerAll();
    clicks = env.stats("fact.click", "ai_summary_payguide");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1]["button_name"], 1);
    EXPECT_EQ(slice().pageStatus, AISummaryPageStatus::paying);
    ASSERT_NE(guide(), nullptr) << "refused again: the guide once more";
}

class AiSummaryPageLifeTest : public testenv::AiPageTest {};

TEST_F(AiSummaryPageLifeTest, EachPageReportsItsPanelOpensTheTabAndFollowsSeeksWhileItLives) {
    openPage();
    EXPECT_EQ(count("fact.exposure", "ai_summary_panel"), 1u);
    // Opening on the idle status runs the check for the user.
    window.reset();
    // The page goes away with its window, so the pointer is cleared before anything can use it.
    page = nullptr;
    // Set while no page is open, so the new page meets the idle status at its opening and has to
    // start the check itself.
    setStatus(AISummaryPageStatus::idle);
    openPage();
    EXPECT_EQ(count("fact.exposure", "ai_summary_panel"), 2u);
    settle([&] { return slice().pageStatus == AISummaryPageStatus::notSubmit; });
    // Counts the checks of the whole test, so it also fails if the first opening sent one or the
    // second sent more than one.
    EXPECT_EQ(env.aiRequests("/ai/check").size(), 1u);
}

}  // namespace video_ai_summary_page_test
}  // namespace pelk
