/*
 * Stacks the abstract, the chapters, the transcript and the disclaimer as seven rows of one
 * virtual list, with buttons floating over it. The section widgets are created up front and handed
 * to the list when it asks for a row, while row heights come from the store and the sections
 * themselves. Height changes in a section make the list measure again, and scroll reports drive
 * the pinned headers and the floating panel. Rows the list never placed have no parent, so the
 * destructor has to free them.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_summary_result_list.h"

#include <QVBoxLayout>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_float_panel.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text_abstract.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_section_summary.h"
#include "pelk_video_paly/biz/document/doc_panel.h"
#include "pelk_video_paly/component/feedback/feedback_panel.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {

namespace {

// The disclaimer with its margin all round.
class TipsRow : public QWidget {
public:
    explicit TipsRow(QWidget* parent = nullptr) : QWidget(parent), m_tips(new VideoAITips(this)) {}
    // The margin is taken off the width before measuring and added to the height after: at 360 px
    // the text is measured at 328 px, and 32 px are added to its height.
    int heightForWidth(int width) const override {
        return m_tips->heightForWidth(width - 2 * AiSummaryResultList::kTipsMargin) +
               2 * AiSummaryResultList::kTipsMargin;
    }
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int m = AiSummaryResultList::kTipsMargin;
        // Uses the same reduced width as heightForWidth(), so the text gets the height that was
        // counted for it.
        m_tips->setGeometry(m, m, width() - 2 * m, m_tips->heightForWidth(width() - 2 * m));
    }

private:
    VideoAITips* m_tips;
};

}  // namespace

const QStringList& AiSummaryResultList::feedbackOptions() {
    static const QStringList options = {QStringLiteral("无法生成"),     QStringLiteral("全文摘要不准"),
                                        QStringLiteral("分段总结不准"), QStringLiteral("思维导图不准"),
                                        QStringLiteral("文稿原文不准"), QStringLiteral("语言类型不对"),
                                        QStringLiteral("内容侵权违规")};
    return options;
}

// The list has to be initialised before the transcript, which receives its pointer. The sections
// and the disclaimer row are created without a parent because the list places them later.
AiSummaryResultList::AiSummaryResultList(QWidget* parent)
    : QWidget(parent),
      m_list(new toolkit::VirtualList(this)),
      m_abstract(new UIVideoAIFullTextAbstract),
      m_section(new UIVideoAISectionSummary([this](bool, bool) { bringSectionIntoView(); })),
      m_transcript(new UIVideoAIFullText(m_list)),
      m_tips(new TipsRow),
      m_feedback(new AiSummaryFloatButton(
          [this] { openFeedback(); }, QStringLiteral("assets/images/video_player/video_player_feedback.svg"),
          QStringLiteral("效果反馈"), this)),
      m_floatPanel(new AiSummaryFloatPanel(
          [this](DocFloatEvent event) {
              // Both events are reported; back to top moves this list, while back to playing is
              // left to the transcript's panel.
              if (event == DocFloatEvent::backTop) {
                  bringAbstractIntoView();
                  videoStat().report(AISummaryStat::clickTop(), videoManager().statBizArgs());
              } else {
                  videoStat().report(AISummaryStat::clickPlaying(), videoManager().statBizArgs());
                  docPanel()->scrollToPlayPos();
              }
          },
          this)) {
    // The order must match the Row enum, since the builder, the extents and the sticky headers all
    // use its values as indexes into this list.
    const std::vector<QWidget*> rows = {
        m_abstract->header(), m_abstract, m_section->header(), m_section, m_transcript->header(),
        m_transcript,         m_tips};
    // Kept as QPointers, so an entry turns null by itself when its widget is deleted elsewhere.
    m_rows.assign(rows.begin(), rows.end());
    // A header folds to nothing with its section's view model gone.
    for (QWidget* header : {rows[abstractHeader], rows[sectionHeader], rows[transcriptHeader]})
        header->setMinimumHeight(0);
    // The sections hold their state (fold flags, the transcript's place) for the page's life.
    m_list->setKeepAlive([](int) { return true; });
    m_list->setSectionHeaders(
        [](int row) { return row == abstractHeader || row == sectionHeader || row == transcriptHeader; });
    m_list->setExtent([this](int row, int width) { return extentOf(row, width); });
    // Nothing is built on demand: the list gets the widget that already exists for the row.
    m_list->setBuilder([rows](int row, QWidget*) { return rows.at(row); });
    m_list->setBottomPadding(kEndSpace);
    // The transcript's header is told its start position as well as whether it is pinned; the
    // other two need the pinned flag alone.
    m_list->setStickyReport([this](int row, bool pinned, double start) {
        if (row == abstractHeader) m_abstract->header()->setPinned(pinned);
        if (row == sectionHeader) m_section->header()->setPinned(pinned);
        if (row == transcriptHeader) m_transcript->setHeaderState(pinned, start);
    });
    connect(m_abstract, &UIVideoAIFullTextAbstract::heightChanged, m_list,
            [this] { m_list->invalidateExtents(abstractHeader); });
    connect(m_section, &UIVideoAISectionSummary::heightChanged, m_list,
            [this] { m_list->invalidateExtents(sectionHeader); });
    connect(m_transcript, &UIVideoAIFullText::heightChanged, m_list,
            [this] { m_list->invalidateExtents(transcriptHeader); });
    connect(m_list, &toolkit::VirtualList::scrolled, this, [this] { onScroll(); });
    // The count is set after the extents, builder and header rules, so they are in place once the
    // list has rows to lay out.
    m_list->setCount(kRowCount);
    // Matches m_backTop, which starts as false; onScroll() acts on changes from that value alone.
    m_floatPanel->hide();
}

// A row with a parent is freed by Qt along with that parent, so only the parentless ones are
// deleted here. Deleting a body may also delete its header, whose pointer then reads null and is
// skipped by the second loop.
AiSummaryResultList::~AiSummaryResultList() {
    // The sections first: each takes its own header when that was never placed.
    for (int row : {abstractBody, sectionBody, transcriptBody, tips})
        if (m_rows[row] && !m_rows[row]->parent()) delete m_rows[row].data();
    for (const auto& row : m_rows)
        if (row && !row->parent()) delete row.data();
}

DocPanel* AiSummaryResultList::docPanel() const {
    return m_transcript->panel();
}

// Gives the height of a row at the given width. Headers are either full height or zero depending
// on the store, bodies are asked for their own height, and the default case is the disclaimer row.
int AiSummaryResultList::extentOf(int row, int width) const {
    const auto& slice = store().state().aiSummary;
    switch (row) {
        // A section without its view model takes no space, header included.
        case abstractHeader:
            return slice.vmFullTextAbstract ? AiSectionHeader::kHeight : 0;
        case sectionHeader:
            return slice.vmSectionSummary ? AiSectionHeader::kHeight : 0;
        case transcriptHeader:
            return slice.vmFullText ? AiSectionHeader::kHeight : 0;
        case abstractBody:
            return m_abstract->heightForWidth(width);
        case sectionBody:
            return m_section->heightForWidth(width);
        case transcriptBody:
            return m_transcript->heightForWidth(width);
        default:
            return m_tips->heightForWidth(width);
    }
}

void AiSummaryResultList::bringAbstractIntoView() {
    // The abstract alone carries the key: without it nothing moves.
    if (store().state().aiSummary.vmFullTextAbstract) bringIntoView(abstractHeader);
}

void AiSummaryResultList::bringSectionIntoView() {
    bringIntoView(sectionHeader);
}

void AiSummaryResultList::bringIntoView(int headerRow) {
    // Jumps to the offset at which the header row begins, so the header itself comes into view and
    // not just its body.
    m_list->jumpTo(m_list->offsetFor(headerRow, 0));
}

void AiSummaryResultList::onScroll() {
    // The comparison is strict: in a list 600 px high the panel is still hidden at offset 600 and
    // appears at 601.
    const bool shown = m_list->offset() > m_list->height();
    // Runs on every scroll step, so it returns early unless the threshold was crossed.
    if (shown == m_backTop) return;
    m_backTop = shown;
    m_floatPanel->setVisible(shown);
    placeFloats();
}

void AiSummaryResultList::openFeedback() {
    videoStat().report(AISummaryStat::expoFeedback(), videoManager().statBizArgs());
    // Read when the sheet is opened: with a sub panel open the sheet is shifted by
    // kFeedbackSubPanelShift, otherwise by 0.
    const bool subPanelOpen = store().state().window.subPanelState != SubPanelState::none;
    toolkit::detach(FeedbackPanel::show(this, QStringLiteral("请选择需要反馈的文稿问题"), kFeedbackWidth,
                                        kFeedbackLift, subPanelOpen ? kFeedbackSubPanelShift : 0,
                                        feedbackOptions(), [](const std::set<QString>& chosen) {
                                            // In the sheet's order, whatever order they were ticked in.
                                            QStringList joined;
                                            // Walks the fixed option list instead of the set,
                                            // because a std::set of strings would give them in
                                            // string order. Ticking the third and then the first
                                            // option reports the first, a comma, and the third.
                                            for (const auto& option : feedbackOptions())
                                                if (chosen.contains(option)) joined << option;
                                            auto args = videoManager().statBizArgs();
                                            args["feedback_content"] = joined.join(',').toStdString();
                                            videoStat().report(AISummaryStat::clickFeedbackSubmit(), args);
                                        }));
}

void AiSummaryResultList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect());
    // A new height moves the threshold even though the offset may be the same, so the panel's
    // visibility is checked again.
    onScroll();
    // Needed besides onScroll(), which returns before placing anything when the visibility has not
    // changed.
    placeFloats();
}

void AiSummaryResultList::placeFloats() {
    // In a 360 x 600 widget the 32 px button lands at x = 360 - 12 - 32 = 316 and y = 600 - 16 -
    // 32 = 552.
    m_feedback->move(width() - kFloatRight - m_feedback->width(),
                     height() - kFeedbackBottom - m_feedback->height());
    // The panel is sized from its layout first, because its position is computed from its width
    // and height. Two 32 px buttons with 8 px between them make 72 x 32, so in the same 360 x 600
    // widget it lands at 276, 512 and ends 8 px above the feedback button.
    m_floatPanel->adjustSize();
    m_floatPanel->move(width() - kFloatRight - m_floatPanel->width(),
                       height() - kPanelBottom - m_floatPanel->height());
    // Both stay siblings of the list, so they are raised to keep them drawn over it and first to
    // get the pointer.
    m_feedback->raise();
    m_floatPanel->raise();
}

}  // namespace pelk
