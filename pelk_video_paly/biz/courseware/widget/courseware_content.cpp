/*
 * Ties the courseware list to the store and to the player. Store changes arrive as a view model in
 * rebuild(), which replaces m_pages and refreshes the list, header, footer, empty view and mask;
 * the list's callbacks then read m_pages by index. Player progress and seeks go to
 * updateCoursewarePlayPos(), which marks the page being played and, while m_following is set,
 * scrolls it into view. A scroll by the user ends the following, and the footer's button for
 * returning to playback starts it again.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"

#include <QUuid>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/courseware/course_edit.h"
#include "pelk_video_paly/biz/courseware/course_export.h"
#include "pelk_video_paly/biz/courseware/course_node.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/courseware/widget/course_content_parts.h"
#include "pelk_video_paly/biz/courseware/widget/course_full_view.h"
#include "pelk_video_paly/biz/courseware/widget/course_message_view.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_footer.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_header.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_list_item.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/feedback/feedback_panel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {
namespace {

constexpr const char* kContentEmptyImage = "assets/images/video_player/video_palyer_ai_exception.png";
constexpr int kContentEmptyImageSize = 114;
constexpr double kContentFeedbackWidth = 338;
constexpr double kContentFeedbackBottom = 48;
constexpr double kContentFeedbackRightWithSubPanel = 354;

// Both the panel's choices and the submitted statistic use this list, so the two stay in step.
const QStringList& courseFeedbackOptions() {
    static const QStringList options = {"无法提取",   "重复截图", "重要页缺失",   "涂画内容多",
                                        "页面不清晰", "空白页",   "语言类型不对", "内容侵权违规"};
    return options;
}

}  // namespace

CoursewareContent::VM CoursewareContent::viewModelOf(const AppState& state) {
    return {.fid = state.video.fid,
            .data = state.course.data,
            .dataRevision = state.course.dataRevision,
            .isRegenerating = state.course.isRegenerating};
}

CoursewareContent::CoursewareContent(QWidget* parent)
    : QWidget(parent),
      m_listKey(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_list(new toolkit::VirtualList(this)),
      m_header(new CoursewareHeader(
          {.insert =
               [this] {
                   // Goes to the page being played and follows it before the insertion is
                   // dispatched.
                   updateCoursewarePlayPos(playingPositionMs(), true, true);
                   toolkit::detach(store().dispatch(insertCourseFrame()));
               },
           .regenerate = [] { toolkit::detach(store().dispatch(regenerateCourse())); },
           .exportAs =
               [this](CourseExportOption option) {
                   // The fid is read when the export is chosen, so it belongs to the video shown
                   // then and not to the one at construction.
                   toolkit::detach(store().dispatch(exportCourse(m_viewModel.fid, option)));
               }},
          CourseData::defaultExportOptions(), this)),
      m_footer(new Footer({.backToPlaying = [this] { backToPlaying(); },
                           .backToTop = [this] { backToTop(); },
                           .feedback = [this] { openFeedback(); }},
                          this)) {
    m_list->setBuilder([this](int index, QWidget* host) { return buildRow(index, host); });
    m_list->setExtent([this](int index, int width) {
        // The list has one row more than there are pages; that last index is the closing block.
        if (index >= int(m_pages.size())) return CourseClosingBlock::extentAt(width);
        const auto& page = m_pages[size_t(index)];
        // Summary heights come in halves while rows need whole pixels: 228.5 becomes 229.
        return int(std::lround(layoutOf(page).itemHeight(page->expand)));
    });
    m_list->setKeyOf([this](int index) { return itemKey(index); });
    connect(m_list, &toolkit::VirtualList::userScrolled, this, [this] { handleImageListScrollEvent(); });
    connect(m_list, &toolkit::VirtualList::visibleIndexesChanged, this,
            [this](const std::vector<int>& indexes) { onVisibleItems(indexes); });
    videoManager().addObserver(this);
    // rebuild() uses the list, header and footer, so the connection is made after they are set up.
    m_vm.connect(store(), &CoursewareContent::viewModelOf, [this](const VM& vm) { rebuild(vm); });
}

CoursewareContent::~CoursewareContent() {
    // Pairs with addObserver in the constructor; otherwise the manager would be left with a
    // pointer to a destroyed view.
    videoManager().removeObserver(this);
}

// The index is part of the key, so pages with equal or empty ids still differ; a page that moves
// gets another key. Indexes outside the pages, -1 included, share the "-end" key.
QString CoursewareContent::itemKey(int index) const {
    if (index < 0 || index >= int(m_pages.size())) return m_listKey + QStringLiteral("-end");
    return m_listKey + QLatin1Char('-') + QString::fromStdString(m_pages[size_t(index)]->id) +
           QLatin1Char('-') + QString::number(index);
}

// Measures a node on first use and keeps the result under the node object, so asking for extents
// repeatedly does not lay the text out again.
const CourseSummaryLayout& CoursewareContent::layoutOf(const std::shared_ptr<CourseNode>& node) {
    auto it = m_layouts.find(node);
    if (it == m_layouts.end())
        it = m_layouts.emplace(node, CourseSummaryLayout::measure(QString::fromStdString(node->summary)))
                 .first;
    return it->second;
}

// m_pages has to be replaced before the list is touched, because the builder, extent and key
// callbacks all read it. Missing data or detail leaves it empty and leads to the empty view.
void CoursewareContent::rebuild(const VM& vm) {
    m_viewModel = vm;
    m_pages.clear();
    if (vm.data && vm.data->detail) m_pages = vm.data->detail->detailList;
    m_header->setExportOptions(vm.data ? vm.data->exportOptions : CourseData::defaultExportOptions());
    // Pages that left the list take their measurements with them; a page whose summary
    // changed is measured again.
    std::erase_if(m_layouts, [this](const auto& entry) {
        return std::find(m_pages.begin(), m_pages.end(), entry.first) == m_pages.end();
    });
    // After pages were removed the mark may point past the end: index 9 with 9 pages left becomes
    // -1, which means no current page.
    if (m_currentIndex >= int(m_pages.size())) m_currentIndex = -1;

    const bool empty = m_pages.empty();
    if (empty && !m_empty) {
        m_empty = new CourseMessageView(
            CourseMessageView::picture(QString::fromLatin1(kContentEmptyImage),
                                       {kContentEmptyImageSize, kContentEmptyImageSize}),
            12, QStringLiteral("课件内容为空"), {}, {}, this);
    } else if (!empty && m_empty) {
        delete m_empty;
        m_empty = nullptr;
    }
    m_list->setVisible(!empty);
    // The extra row is the closing block; an empty list does not get one.
    m_list->setCount(empty ? 0 : int(m_pages.size()) + 1);
    m_list->resetRows();
    m_list->invalidateExtents();
    m_footer->setState(!empty, m_awayFromTop);

    if (vm.isRegenerating && !m_mask) {
        m_mask = new CourseRegeneratingMask(this);
    } else if (!vm.isRegenerating && m_mask) {
        delete m_mask;
        m_mask = nullptr;
    }
    // Comes last, because a newly made empty view or mask gets its geometry and is shown there.
    relayout();
}

// Each raise() puts a widget on top of those before it, so the order here is the stacking order:
// list, header, footer, and the mask above them all. The heights are held at zero or more for a
// window lower than the fixed parts.
void CoursewareContent::relayout() {
    m_list->setGeometry(0, kListTop, width(), std::max(0, height() - kListTop - kListBottom));
    if (m_empty) {
        m_empty->setGeometry(0, kListTop, width(), std::max(0, height() - kListTop));
        m_empty->show();
    }
    m_header->setGeometry(0, 0, width(), CoursewareHeader::kHeight);
    m_header->raise();
    m_footer->move((width() - Footer::kWidth) / 2, height() - Footer::kBottom - Footer::kHeight);
    m_footer->raise();
    if (m_mask) {
        m_mask->setGeometry(rect());
        m_mask->show();
        m_mask->raise();
    }
}

void CoursewareContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

QWidget* CoursewareContent::buildRow(int index, QWidget* parent) {
    if (index >= int(m_pages.size())) return new CourseClosingBlock(parent);
    // The copied pointer keeps the node alive in the copy, remove and full view callbacks even
    // after rebuild() has replaced m_pages. Tap and fold carry the index instead.
    const auto node = m_pages[size_t(index)];
    CoursewareListIem::Callbacks callbacks{
        .tap = [this, index] { clickPage(index); },
        .copy = [node] { toolkit::detach(store().dispatch(copyCoursewareNode(node))); },
        .remove = [node] { toolkit::detach(store().dispatch(deleteCoursewareNode(node))); },
        .fullView = [this, node] { openCourseFullView(m_pages, node); },
        .fold = [this, index](bool expanded) { fold(index, expanded); },
    };
    return new CoursewareListIem(node, index == m_currentIndex, index, int(m_pages.size()), layoutOf(node),
                                 std::move(callbacks), parent);
}

CoursewareListIem* CoursewareContent::item(int index) const {
    // The cast gives null when no row is built or the row is of another class, so callers test the
    // result.
    return qobject_cast<CoursewareListIem*>(m_list->builtRow(index));
}

// Only built rows are told of the change; a row built later takes its mark from m_currentIndex in
// buildRow(). An index of -1 removes the mark.
void CoursewareContent::setCurrentIndex(int index) {
    if (index == m_currentIndex) return;
    if (auto* old = item(m_currentIndex)) old->setCurrent(false);
    m_currentIndex = index;
    if (auto* now = item(index)) now->setCurrent(true);
}

// Takes the position in milliseconds. The follow flag is stored even when there are no pages yet,
// so it applies once they arrive. Without forceUpdate, a negative index or the page already marked
// ends the update, which spares work on frequent progress calls. With it, a negative index clears
// the mark, and an unchanged page can still be scrolled back into view.
void CoursewareContent::updateCoursewarePlayPos(std::int64_t positionMs, bool follow, bool forceUpdate) {
    m_following = follow;
    if (follow) m_jumping = true;
    if (m_pages.empty() || !m_viewModel.data || !m_viewModel.data->detail) return;
    const auto index = int(m_viewModel.data->detail->getNodeIndex(positionMs));
    if (!forceUpdate && (index < 0 || index == m_currentIndex)) return;
    setCurrentIndex(index);
    if (m_following && index >= 0 && !isShowingOnList(index)) scrollToBlockAt(index);
}

// True only for a row that is wholly inside the list. In a list 600 high, a row 230 high starting
// at 400 ends at 630 and does not count. Global coordinates are compared, so it does not matter
// how deeply the row is nested in the list.
bool CoursewareContent::isShowingOnList(int index) const {
    if (index < 0 || index >= int(m_pages.size())) return false;
    QWidget* row = m_list->builtRow(itemKey(index));
    if (!row || !row->isVisible()) return false;
    const QPoint top = row->mapToGlobal(QPoint(0, 0));
    const QPoint listTop = m_list->mapToGlobal(QPoint(0, 0));
    return top.y() >= listTop.y() && top.y() + row->height() <= listTop.y() + m_list->height();
}

void CoursewareContent::scrollToBlockAt(int index) {
    if (!m_list) return;
    m_list->jumpToIndex(index);
}

bool CoursewareContent::courseTabShown() {
    const auto& window = store().state().window;
    return window.style == WindowStyle::panel && window.panelState == PanelState::course;
}

std::int64_t CoursewareContent::playingPositionMs() {
    // The manager's position is in seconds while pages are looked up in milliseconds: 83 becomes
    // 83000.
    return videoManager().positionInSeconds() * 1000;
}

void CoursewareContent::onDidUpdateProgress(std::int64_t position, std::int64_t) {
    if (!courseTabShown()) return;
    // Passing m_following back in leaves the follow state as it is; progress alone neither starts
    // nor stops it.
    updateCoursewarePlayPos(position, m_following);
}

void CoursewareContent::onWillSeekPos(int seconds, std::optional<SeekFrom> from) {
    // Only a seek from the slider with this tab shown starts following; other seeks, including
    // those without a source, end it.
    const bool follow = from == SeekFrom::sliderbar && courseTabShown();
    // A seek from this panel is not forced, so a position without a page leaves the mark alone.
    // Other seeks are forced and may clear it.
    const bool force = from != SeekFrom::courcePanel;
    updateCoursewarePlayPos(std::int64_t(seconds) * 1000, follow, force);
}

void CoursewareContent::handleImageListScrollEvent() {
    // The list tells the user's scrolls from its own jumps, so every scroll heard here
    // is the user's: the first one stops following.
    if (m_following) {
        // The throttled work holds a QPointer, so running it after the view is gone does nothing.
        const QPointer<CoursewareContent> self(this);
        CommonUtil::throttle(
            [self] {
                if (!self) return;
                // The mark is removed along with the following; a later progress call marks the
                // playing page again, without scrolling to it.
                self->setCurrentIndex(-1);
                self->m_following = false;
                bridge4app().exposure("ai_lecture_returnplay",
                                      {{"c", "function"}, {"d", "ai_lecture_returnplay"}});
            },
            kScrollThrottleMs, "course_list_scroll");
    }
    m_jumping = false;
}

void CoursewareContent::onVisibleItems(const std::vector<int>& indexes) {
    // Index 0 missing from the visible rows means the list is away from its top. The footer is
    // told only when this changes, not on every scroll.
    const bool away = std::find(indexes.begin(), indexes.end(), 0) == indexes.end();
    if (away == m_awayFromTop) return;
    m_awayFromTop = away;
    m_footer->setState(!m_pages.empty(), m_awayFromTop);
}

void CoursewareContent::clickPage(int index) {
    if (index < 0 || index >= int(m_pages.size())) return;
    // The start is in milliseconds and the player seeks in whole seconds, so 83900 becomes 83,
    // slightly before the page begins.
    const std::int64_t seconds = m_pages[size_t(index)]->start / 1000;
    // With the index at -1, the unforced update of a seek from this panel accepts whichever page
    // it finds as a change.
    setCurrentIndex(-1);
    videoManager().seekTo(int(seconds), SeekFrom::courcePanel);
    Toast::showText("已定位至 " + CommonUtil::formatDuration(seconds));
    courseStatClick("seek");
}

void CoursewareContent::fold(int index, bool expanded) {
    courseStatClick("text", {{"click_pos", expanded ? "unfold" : "fold"}});
    // The row's height is read from page->expand and not from this argument, so the flag has to be
    // set before the list asks for the extent again.
    m_list->invalidateExtents(index);
}

void CoursewareContent::backToTop() {
    // Following must end first, or the next progress that reaches another page would pull the list
    // away from the top.
    m_following = false;
    m_jumping = true;
    m_list->jumpToIndex(0);
    courseStatClick("top");
}

void CoursewareContent::backToPlaying() {
    // Forced, because the playing page may already be marked while it is scrolled out of view, as
    // after backToTop(); an unforced update would return before scrolling.
    updateCoursewarePlayPos(playingPositionMs(), true, true);
    courseStatClick("playing");
}

void CoursewareContent::openFeedback() {
    courseStatExposure("feedback");
    // An open sub panel moves the feedback panel 354 in from the right; otherwise it sits at 0.
    const bool subPanel = store().state().window.subPanelState != SubPanelState::none;
    toolkit::detach(FeedbackPanel::show(
        this, QStringLiteral("请选择需要反馈的课件问题"), kContentFeedbackWidth, kContentFeedbackBottom,
        subPanel ? kContentFeedbackRightWithSubPanel : 0, courseFeedbackOptions(),
        [](const std::set<QString>& chosen) {
            QStringList picked;
            // Walks the fixed options instead of the set, so the answers are reported in the order
            // in which they are offered.
            for (const QString& option : courseFeedbackOptions()) {
                if (chosen.count(option)) picked << option;
            }
            courseStatClick("feedback_submit", {{"feedback_content", picked.join(',').toStdString()}});
        }));
}

}  // namespace pelk
