/*
 * Shows one screen for the AI summary status held in the store and swaps it when that status
 * changes. The constructor connects `build` to the status first, then dispatches the action for
 * the opened tab. `build` drops the old holder, makes the new screen and wraps it in an
 * `ExposureWidget` with the report to send; `layoutScreen` then sizes the holder, as it does again
 * on every resize. Player seeks arrive through the observer registration and act only on the
 * results screen.
 */
#include "pelk_video_paly/biz/ai/widgets/video_ai_summary_page.h"

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/ai_summary_tab.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_introduction.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_pay_guide.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_result_list.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_status_screens.h"
#include "pelk_video_paly/biz/document/doc_panel.h"
#include "pelk_video_paly/biz/series/exposure_widget.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {

bool isGuide(AISummaryPageStatus status) {
    return status == AISummaryPageStatus::countLimit || status == AISummaryPageStatus::paying;
}

std::function<void()> reportOnShow(const Stat& stat, std::optional<int> errorType = std::nullopt) {
    // The stat is captured by reference, so it must outlive the returned function. The error type
    // is copied.
    return [&stat, errorType] {
        // The arguments are read when the report runs, not when the screen is built, so they
        // describe the video of that moment.
        auto args = videoManager().statBizArgs();
        // This tests for presence, not for a non-zero value: the 0 passed for `notSupport` is
        // still reported.
        if (errorType) args["error_type"] = *errorType;
        videoStat().report(stat, args);
    };
}

AiSummaryPayGuide::VM guideOf(const AppState& state, AISummaryPageStatus status) {
    // SVIP Plus is tested first, so a user for whom both checks hold is shown as `zvip`.
    const auto tier = state.user.isSVipPlus() ? AiSummaryPayGuide::Tier::zvip
                      : state.user.isSVip()   ? AiSummaryPayGuide::Tier::svip
                                              : AiSummaryPayGuide::Tier::none;
    return {.tier = tier,
            .paying = status == AISummaryPageStatus::paying,
            .svipCount = state.aiSummary.svipCount(),
            .zvipCount = state.aiSummary.zvipCount()};
}

}  // namespace

VideoAiSummaryPage::VideoAiSummaryPage(QWidget* parent) : QWidget(parent) {
    videoStat().report(AISummaryStat::expoPanel(), videoManager().statBizArgs());
    // Connected before the dispatch below, so that a status change the action causes already
    // reaches `build`.
    m_connector.connect(
        store(), [](const AppState& state) { return state.aiSummary.pageStatus; },
        [this](const AISummaryPageStatus& status) { build(status); });
    toolkit::detach(store().dispatch(ClickAISummayTabAction{}));
    videoManager().addObserver(this);
}

VideoAiSummaryPage::~VideoAiSummaryPage() {
    // The manager must not keep a pointer to a page that is gone.
    videoManager().removeObserver(this);
}

AiSummaryResultList* VideoAiSummaryPage::results() const {
    return m_status == AISummaryPageStatus::success ? qobject_cast<AiSummaryResultList*>(m_screen.data())
                                                    : nullptr;
}

void VideoAiSummaryPage::build(AISummaryPageStatus status) {
    // Kept because the guide's exposure depends on the status being left: `countLimit` to `paying`
    // rebuilds the guide without a second report, while `notSubmit` to `paying` reports it.
    const AISummaryPageStatus previous = m_status;
    m_status = status;
    if (m_holder) {
        // Deletion waits for the event loop, so code of the old screen that led here can still
        // return into a live object. Until then the holder must be hidden, or it would show along
        // with the new one.
        m_holder->hide();
        m_holder->deleteLater();
    }
    // With the deletion deferred these pointers would not become null by themselves yet, and
    // `idle` would go on returning the old screen.
    m_holder = nullptr;
    m_screen = nullptr;
    const AppState& state = store().state();
    std::function<void()> exposure;
    switch (status) {
        case AISummaryPageStatus::idle:
            break;
        case AISummaryPageStatus::dataRequesting:
            m_screen = new AiSectionLoading(QStringLiteral("加载中"), kRequestingHeight);
            break;
        case AISummaryPageStatus::generating:
            m_screen = new AiSummaryGeneratingScreen;
            break;
        case AISummaryPageStatus::notSupport:
            m_screen = new AiSummaryNotSupportScreen;
            exposure = reportOnShow(AISummaryStat::expoError(), 0);
            break;
        case AISummaryPageStatus::notSubmit:
            m_screen = new AiSummaryIntroduction(state.aiSummary.isGrant, state.aiSummary.isFreeLimit());
            exposure = reportOnShow(AISummaryStat::expoGeneration());
            break;
        case AISummaryPageStatus::countLimit:
        case AISummaryPageStatus::paying:
            m_screen = new AiSummaryPayGuide(guideOf(state, status));
            // The guide turning to its paying form is the same guide still on show.
            if (!isGuide(previous)) exposure = reportOnShow(AISummaryStat::expoPayguide());
            break;
        case AISummaryPageStatus::err: {
            // The typed local gives access to `errorType()`, which `m_screen` as a plain `QWidget`
            // does not offer.
            auto* screen =
                new AiSummaryErrorScreen(state.aiSummary.pageErr.value_or(AIPageErr::defaultErr()));
            exposure = reportOnShow(AISummaryStat::expoError(), screen->errorType());
            m_screen = screen;
            break;
        }
        case AISummaryPageStatus::success:
            m_screen = new AiSummaryResultList;
            break;
    }
    if (!m_screen) return;
    // The exposure is empty for loading, generating and the results, which report nothing from
    // here.
    m_holder = new ExposureWidget(std::move(exposure), m_screen, this);
    layoutScreen();
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_holder->show();
}

void VideoAiSummaryPage::onWillSeekPos(int, std::optional<SeekFrom> from) {
    // A seek from one of the page's chapters leaves the transcript where the user reads.
    if (from == SeekFrom::docPanelSection) return;
    if (auto* list = results()) list->docPanel()->scrollToPlayPos();
}

void VideoAiSummaryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutScreen();
}

void VideoAiSummaryPage::layoutScreen() {
    if (!m_holder) return;
    // The loading row keeps its own height at the top; other screens fill the page. On a 360 × 800
    // page that is 360 × 45 against 360 × 800.
    if (m_status == AISummaryPageStatus::dataRequesting) {
        m_holder->setGeometry(0, 0, width(), kRequestingHeight);
    } else {
        m_holder->setGeometry(rect());
    }
}

}  // namespace pelk
