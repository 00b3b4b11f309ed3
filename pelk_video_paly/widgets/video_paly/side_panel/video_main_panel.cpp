/*
 * Builds the tab bar, its pages and the note entry from a view model taken out of the store. A
 * model change while the panel is visible makes `build` replace the tab controller, reuse the
 * pages of tabs still offered and delete the others. A switch on the current controller goes
 * through `onTabSwitched` to the feature's thunk, and a state change that follows comes back as
 * another build. Hiding by the program drops pages and controller, and the next show builds them
 * again.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel/video_main_panel.h"

#include <QHideEvent>
#include <cmath>

#include "pelk_video_paly/biz/ai/ai_summary_tab.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/series/store/control_series_panel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/current_media.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/side_panel_pages.h"
#include "toolkit/ui/tab_bar.h"
#include "toolkit/ui/tab_controller.h"
#include "toolkit/ui/tab_pages.h"

namespace pelk {
namespace {

constexpr double kTabLabelPoints = 16;
constexpr int kTabLabelWeight = 600;

toolkit::TabBarStyle tabBarStyle() {
    toolkit::TabBarStyle style;
    style.font = textFont(kTabLabelPoints, kTabLabelWeight);
    return style;
}

// The forced entry wins over the page status; without it `idle` and `notSupport` both keep the tab
// away, and any other status offers it.
bool isSummaryOffered(const VideoAISummaryPageState& slice) {
    return slice.forceShowEntry || (slice.pageStatus != AISummaryPageStatus::idle &&
                                    slice.pageStatus != AISummaryPageStatus::notSupport);
}

// Opens the tab the user switched to through the feature's own way in.
toolkit::Task<void> openTab(PanelState tab) {
    switch (tab) {
        case PanelState::series:
            return store().dispatch(controlSeriesPanel(true));
        case PanelState::course:
            return store().dispatch([](AppStore& s) { return coursewareFlows().checkOpenPanelCourse(s); });
        case PanelState::document:
            return store().dispatch(openAISummary());
        case PanelState::none:
            break;
    }
    return toolkit::ready();
}

}  // namespace

// The push order is the order that `initIndex` counts in and `m_tabs` keeps, so a controller index
// means the same tab in both.
std::vector<PanelState> VideoMainPanel::VM::tabs() const {
    std::vector<PanelState> tabs;
    if (seriesOffered) tabs.push_back(PanelState::series);
    if (summaryOffered) tabs.push_back(PanelState::document);
    if (courseOffered) tabs.push_back(PanelState::course);
    return tabs;
}

// With summary and course offered and course current, `tabs()` is {document, course}: index 0 does
// not match, index 1 does, and 1 is returned. A current tab that is not offered is not in the
// list, so the result is 0, as it is for an empty list.
int VideoMainPanel::VM::initIndex() const {
    int index = 0;
    for (const PanelState tab : tabs()) {
        const bool current = (tab == PanelState::series && seriesCurrent) ||
                             (tab == PanelState::document && summaryCurrent) ||
                             (tab == PanelState::course && courseCurrent);
        if (current) return index;
        ++index;
    }
    return 0;
}

VideoMainPanel::VM VideoMainPanel::viewModelOf(const AppState& state) {
    const PanelState current = state.window.panelState;
    return {.summaryOffered = isSummaryOffered(state.aiSummary),
            .summaryCurrent = current == PanelState::document,
            // The check's offer, or the AI button's forced entry.
            .courseOffered = state.course.supportEntry() || state.course.forceShowEntry,
            .courseCurrent = current == PanelState::course,
            .seriesOffered = currentSeriesEnable(),
            .seriesCurrent = current == PanelState::series,
            .noteChecked = state.note.checked,
            .noteActive = state.note.active};
}

QString VideoMainPanel::tabName(PanelState tab) {
    switch (tab) {
        case PanelState::series:
            return QStringLiteral("视频");
        case PanelState::document:
            return QStringLiteral("AI总结");
        case PanelState::course:
            return QStringLiteral("AI课件");
        case PanelState::none:
            break;
    }
    return {};
}

VideoMainPanel::VideoMainPanel(QWidget* parent)
    : QWidget(parent),
      m_tabBar(new toolkit::TabBar(tabBarStyle(), this)),
      m_pages(new toolkit::TabPages(this)),
      m_noteBox(new QWidget(this)) {
    m_noteBox->setFixedSize(kNoteBox, kNoteBox);
    m_noteBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_vm.connect(store(), &VideoMainPanel::viewModelOf, [this](const VM& vm) { build(vm); });
}

QWidget* VideoMainPanel::page(PanelState tab) const {
    const auto it = m_pageViews.find(tab);
    return it == m_pageViews.end() ? nullptr : it->second.data();
}

QWidget* VideoMainPanel::noteEntry() const {
    // `isHidden` tells of the entry's own flag, so the entry still counts as showing while only a
    // parent is hidden.
    return m_noteEntry && !m_noteEntry->isHidden() ? m_noteEntry.data() : nullptr;
}

void VideoMainPanel::build(const VM& vm) {
    // Hidden (another style), the panel holds no pages: they are built when it shows.
    if (!isVisible()) return;
    // Deletion is only scheduled, so the bar and the pages keep a live controller until `setTabs`
    // and `setPages` hand them the new one.
    releaseController();
    m_tabs = vm.tabs();
    auto* controller = new toolkit::TabController(static_cast<int>(m_tabs.size()), vm.initIndex(), this);
    // The listener carries its own controller, which lets `onTabSwitched` tell a late call of a
    // replaced one from the current one's.
    controller->addListener([this, controller] { onTabSwitched(controller); });
    m_controller = controller;

    QStringList labels;
    std::vector<QWidget*> pages;
    for (const PanelState tab : m_tabs) {
        labels << tabName(tab);
        // A reference into the map: a new tab gets a null entry that is filled below, while a page
        // still alive is kept across rebuilds.
        QPointer<QWidget>& view = m_pageViews[tab];
        if (!view) view = createSidePanelPage(tab);
        pages.push_back(view);
    }
    // A tab no longer offered takes its page with it.
    for (auto it = m_pageViews.begin(); it != m_pageViews.end();) {
        if (std::find(m_tabs.begin(), m_tabs.end(), it->first) == m_tabs.end()) {
            // The QPointer does not own the page, so erasing the entry alone would leave the
            // widget behind.
            delete it->second.data();
            it = m_pageViews.erase(it);
        } else {
            ++it;
        }
    }
    m_tabBar->setTabs(labels, controller);
    m_pages->setPages(pages, controller);

    if (vm.noteEnable() && !m_noteEntry) {
        m_noteEntry = createNoteEntry();
        m_noteEntry->setParent(this);
    }
    // `setParent` hides a widget, so visibility is set after it, for a new entry as for a kept
    // one.
    if (m_noteEntry) m_noteEntry->setVisible(vm.noteEnable());
    relayout();
}

// The note entry is not dropped: it stays a hidden child's place in the panel and the next `build`
// reuses it.
void VideoMainPanel::dropPages() {
    for (auto& [tab, view] : m_pageViews) delete view.data();
    m_pageViews.clear();
    m_tabs.clear();
    m_tabBar->setTabs({}, nullptr);
    m_pages->setPages({}, nullptr);
    releaseController();
}

void VideoMainPanel::releaseController() {
    // It may be the one telling its listeners right now.
    if (m_controller) m_controller->deleteLater();
    m_controller = nullptr;
}

void VideoMainPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After a minimise the controller is still there and the pages stay as they were. In a show
    // event `isVisible()` is already true, so `build` gets past its check.
    if (!m_controller) build(viewModel());
}

void VideoMainPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window keeps its panel; leaving the panel style drops it.
    if (!event->spontaneous()) dropPages();
}

void VideoMainPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void VideoMainPanel::relayout() {
    // Three tabs make a bar of 3 * 80 = 240 px. At the panel's 354 px the note box goes to x = 354
    // - 18 - 20 = 316 and y = 12 + (40 - 20) / 2 = 22.
    const int tabBarWidth = static_cast<int>(m_tabs.size()) * kTabWidth;
    m_tabBar->setGeometry(0, kTopGap, tabBarWidth, kTabRowHeight);
    const QPoint noteAt(width() - kNoteRightMargin - kNoteBox, kTopGap + (kTabRowHeight - kNoteBox) / 2);
    m_noteBox->move(noteAt);
    if (m_noteEntry) {
        // The entry is larger than the empty box it replaces: same right margin, centred on the row.
        const QSize entry = m_noteEntry->size();
        m_noteEntry->move(width() - kNoteRightMargin - entry.width(),
                          kTopGap + (kTabRowHeight - entry.height()) / 2);
    }
    // 12 + 40 + 8.3 = 60.3 rounds to 60. A panel lower than that gives the pages height 0, not a
    // negative one.
    const int pagesTop = static_cast<int>(std::lround(kTopGap + kTabRowHeight + kPagesGap));
    m_pages->setGeometry(0, pagesTop, width(), std::max(0, height() - pagesTop));
}

void VideoMainPanel::onTabSwitched(toolkit::TabController* controller) {
    // Only the current controller's switches count, once each has come to rest.
    if (controller != m_controller || controller->indexIsChanging()) return;
    // A negative index turns into a huge unsigned value, so the range check below rejects it along
    // with one past the end.
    const auto previous = static_cast<std::size_t>(controller->previousIndex());
    const auto now = static_cast<std::size_t>(controller->index());
    if (previous >= m_tabs.size() || now >= m_tabs.size() || previous == now) return;
    // Both tabs are copied out before the dispatch, as a state change during it can rebuild
    // `m_tabs`.
    const PanelState from = m_tabs[previous];
    const PanelState to = m_tabs[now];
    toolkit::detach(openTab(to));
    bridge4app().click("tabbar_switch", {{"c", "tabbar"},
                                         {"d", "switch"},
                                         {"cur", statStr(from)},
                                         {"to", statStr(to)},
                                         {"switch_type", "click"}});
}

}  // namespace pelk
