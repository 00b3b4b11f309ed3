/*
 * Draws the subtitle button and runs the pop-up behind it as a small state machine over
 * m_panelState. Store changes arrive through the connector and end in build(), which derives the
 * text, the progress and the enabled flag. Hovering and clicks set the panel state first and then
 * call refreshContent(), which makes a fresh view for that state and hands it to the host inside
 * the popover. Views are replaced, not updated, so what must outlast them, such as the scroll
 * position, lives in this widget. Choices are dispatched to the store, and what they change there
 * comes back through build().
 */
#include "pelk_video_paly/biz/subtitle/widgets/subtitle.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <set>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_flow.h"
#include "pelk_video_paly/biz/subtitle/subtitle_sources.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_language_select_panel.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_settings_widget.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_track_panels.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_type.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

constexpr QRgb kProgressRest = 0x64FFFFFF;

const VideoSubtitleState& subtitleSlice() {
    return store().state().videoSubtitleState;
}

// A missing item gives -1, the same value the VM fields start with.
std::int64_t itemStatus(const AISubtitleItemPtr& item) {
    return item ? item->status : -1;
}

// Membership is tested before the free limit, so a member reports "svip" even while the feature is
// free.
std::string equityType(const AISubtitleData& ai) {
    const auto& user = store().state().user;
    if (user.isSVipOrPlus()) return "svip";
    return ai.isFreeLimit() ? "free" : "ordinary";
}

// Formats keep the order in which they are first met, embedded tracks before external ones: srt
// and ass inside plus srt outside give "srt|ass". A list that is not set is skipped.
std::string distinctFormats(const VideoSubtitleState& state) {
    std::vector<std::string> seen;
    for (const auto* list : {&state.inlineSubtitleList, &state.extenalSubtitleList}) {
        if (!*list) continue;
        for (const auto& track : **list) {
            const std::string format = track->formart();
            if (std::find(seen.begin(), seen.end(), format) == seen.end()) seen.push_back(format);
        }
    }
    std::string joined;
    for (const auto& format : seen) joined += (joined.empty() ? "" : "|") + format;
    return joined;
}

}  // namespace

// The pop-up's content: the level of the current panel state, which it takes the size
// of. The popover keeps this one widget while the levels change inside it.
class Subtitle::Host : public QWidget {
public:
    QWidget* view() const { return m_view; }
    // Takes ownership of the view by making it a child. A null view leaves the host empty at size
    // 0 x 0.
    void setView(QWidget* view) {
        // The old level may be the sender of the click that replaced it.
        if (m_view) {
            m_view->hide();
            m_view->deleteLater();
        }
        m_view = view;
        if (view) {
            view->setParent(this);
            view->move(0, 0);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            view->show();
            setFixedSize(view->size());
        } else {
            setFixedSize(0, 0);
        }
    }

private:
    QPointer<QWidget> m_view;
};

// The AI items are shared objects that change in place, so two slices can hold the same pointers
// while a task moves on. Copying the statuses and the last item's progress into the VM lets a
// comparison notice that and trigger build().
Subtitle::VM Subtitle::viewModelOf(const VideoSubtitleState& state) {
    VM vm{.slice = state};
    if (const auto& ai = state.aiSubtitleData) {
        vm.lastSelectStatus = itemStatus(ai->lastSelect);
        vm.lastSelectProgress = ai->lastSelect ? ai->lastSelect->progress : 0;
        vm.defaultStatus = itemStatus(ai->defaultItem);
        vm.transStatus = itemStatus(ai->transItem);
    }
    return vm;
}

Subtitle::Subtitle(QWidget* parent)
    : QWidget(parent),
      m_popover(new Popover(
          this, kNarrowOffset, kGap,
          [this]() -> QWidget* {
              // Runs when the popover asks for its content. A disabled button has none, and m_host
              // is set here so that later level changes can reach the widget the popover holds.
              if (!m_enabled) return nullptr;
              m_host = new Host;
              m_host->setView(makeView());
              return m_host;
          },
          Qt::AlignBottom | Qt::AlignHCenter)) {
    setCursor(Qt::PointingHandCursor);
    m_popover->onEnter([this] { handleEnter(); });
    m_popover->onExit([this] { handleExit(); });
    m_popover->onContentEnter([this] { sendPanelExposure(); });
    windowService().addObserver(this);
    m_loadResult =
        eventBus().on("onSubtitleLoadResult", [this](const std::any& result) { showLoadResult(result); });
    m_store.connect(
        store(), [](const AppState& state) { return viewModelOf(state.videoSubtitleState); },
        [this](const VM&) { build(); });
}

Subtitle::~Subtitle() {
    // Each service is touched only while its singleton still exists, so a button destroyed after
    // them skips the deregistration.
    if (toolkit::Singleton<WindowService>::exists()) windowService().removeObserver(this);
    if (toolkit::Singleton<EventBus>::exists()) eventBus().remove(m_loadResult);
}

QSize Subtitle::sizeHint() const {
    if (!m_enabled) return {0, 0};
    // Measures with the same font paintEvent() draws with; the two must change together or the
    // text no longer fits. A text 40 wide gives 40 + 2 * 10 = 60.
    return {QFontMetrics(pixelTextFont(13)).horizontalAdvance(m_text) + 2 * kPadding, kHeight};
}

QWidget* Subtitle::panelView() const {
    // The host can outlast a closing of the popover, so its presence alone does not mean that a
    // level is on screen.
    return m_host && m_popover->isOpen() ? m_host->view() : nullptr;
}

int Subtitle::windowHeight() const {
    return window()->height();
}

// Runs on a change of the view model and overwrites the derived members, including an m_shownIndex
// that handleExit() cleared ahead of the store. The size comes after the text and the enabled flag
// because sizeHint() reads both.
void Subtitle::build() {
    const VideoSubtitleState& state = subtitleSlice();
    m_shownIndex = state.subtitleIndex;
    m_enabled = state.subtitleEnable;
    m_text = QString::fromUtf8(state.onlyExistAISubtitle() ? "AI字幕" : "字幕");
    m_progress.reset();
    if (const auto& ai = state.aiSubtitleData; ai && ai->lastSelect) {
        const auto& last = ai->lastSelect;
        // Without the >= 0 test, a state with no subtitle shown could match an item whose own
        // index is negative too.
        if (state.subtitleIndex >= 0 && state.subtitleIndex == last->subtitleInfo->index)
            m_text = QString::fromStdString(last->subtitleInfo->displayName());
        // Progress is capped at 100 so the painted bar cannot run past its track. In any other
        // status it stays unset and no bar is drawn.
        if (last->status == kAITaskGenerating) m_progress = std::min<std::int64_t>(100, last->progress);
    }
    // Absent, it takes no width and no pointer; the bar places its row again.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_enabled);
    setFixedSize(sizeHint());
    if (!m_enabled) {
        // The state is cleared before closing, so the refresh below makes no view and the next
        // hover picks its first level anew.
        m_panelState = PanelState::None;
        m_popover->close();
    }
    refreshContent();
    update();
}

// Brings the popover in line with m_panelState, so the state has to be set before the call. While
// there is no host, the content callback from the constructor makes both the host and its view.
void Subtitle::refreshContent() {
    const bool wide = m_panelState == PanelState::Extenal || m_panelState == PanelState::Settings ||
                      m_panelState == PanelState::AI;
    m_popover->setOffset(wide ? kWideOffset : kNarrowOffset);
    if (m_host) m_host->setView(makeView());
    m_popover->applyVisible(m_enabled && m_panelState != PanelState::None);
}

// Returns a new view without a parent, which Host::setView() then adopts, or null when the state
// is None or an AI language list has no AI data. The view is built from the slice as it is now,
// while the callbacks read the slice again when clicked, because it may have changed since.
QWidget* Subtitle::makeView() {
    const VideoSubtitleState& state = subtitleSlice();
    const int height = windowHeight();
    SubtitleTrackPanelActions actions{
        .onTrack = [this](const SubtitleInfoPtr& track) { onTrackClicked(track); },
        .onAI = [this] { onAIRowClicked(); },
        .onExtenal = [this] { switchPanel(PanelState::Extenal); },
        .onSettings = [this] { switchPanel(PanelState::Settings); },
        .onClose = [this] { handleCloseEntryClicked(); },
        .onBack = [this] { switchPanel(PanelState::Main); },
    };
    const auto& ai = state.aiSubtitleData;
    switch (m_panelState) {
        case PanelState::None:
            return nullptr;
        case PanelState::Main:
            return new SubtitleMainPanel(state, m_shownIndex, height, actions);
        case PanelState::Extenal: {
            auto* panel = new SubtitleExtenalPanel(state, m_shownIndex, height, actions);
            // Each rebuild brings a new scroll bar, so the position and the paging have to be
            // attached again.
            followExtenalList(panel->list());
            return panel;
        }
        case PanelState::Settings:
            return new SubtitleSettingsWidget(state, [this] {
                // With AI subtitles as the only source, the AI level takes the place of the main
                // one as the way back.
                switchPanel(subtitleSlice().onlyExistAISubtitle() ? PanelState::AI : PanelState::Main);
            });
        case PanelState::AI:
            return new SubtitleAITranslateWidget(*this, state);
        case PanelState::AI_Default: {
            if (!ai) return nullptr;
            // The arrow is dropped only when three things hold together: AI is the sole source,
            // nothing was selected before and the server named no default.
            const bool showBack =
                !(state.onlyExistAISubtitle() && !ai->lastSelect && !ai->hasServerDefault());
            return new SubtitleLanguageSelectPanel(
                {.title = QStringLiteral("选择视频语言"),
                 .selectedLang = ai->curDefaultLang(),
                 .languages = ai->supportLangs,
                 .onBack =
                     [this] {
                         // A default item leads back to the AI level in either case. Without one,
                         // a video with other sources returns to the main level; an AI-only video
                         // returns to the AI level if it has a translation item, and otherwise the
                         // pop-up closes.
                         const auto& now = subtitleSlice();
                         const auto& nowAI = now.aiSubtitleData;
                         if (!now.onlyExistAISubtitle())
                             switchPanel(nowAI && nowAI->defaultItem ? PanelState::AI : PanelState::Main);
                         else
                             switchPanel(nowAI && (nowAI->defaultItem || nowAI->transItem)
                                             ? PanelState::AI
                                             : PanelState::None);
                     },
                 .onSelect =
                     [this](const std::string& code) {
                         // Source and target are the same code, as for a recommendation that is
                         // not a translation.
                         handleAISubtitleClicked(std::make_shared<AISubtitleItem>(code, code));
                         switchPanel(PanelState::None);
                     },
                 .showBack = showBack,
                 .isFreeLimit = ai->isFreeLimit(),
                 .windowHeight = height});
        }
        case PanelState::AI_Translate: {
            if (!ai) return nullptr;
            return new SubtitleLanguageSelectPanel(
                {.title = QStringLiteral("自动翻译"),
                 .selectedLang = ai->transLang(),
                 .languages = ai->currentTransList(),
                 .onBack = [this] { switchPanel(PanelState::AI); },
                 .onSelect =
                     [this](const std::string& code) {
                         // The source is the default language at the time of the click; if there
                         // is none by then, the chosen code serves as both source and target.
                         const auto source = subtitleSlice().aiSubtitleData
                                                 ? subtitleSlice().aiSubtitleData->curDefaultLang()
                                                 : std::nullopt;
                         handleAISubtitleClicked(
                             std::make_shared<AISubtitleItem>(source.value_or(code), code));
                         switchPanel(PanelState::None);
                     },
                 .showBack = true,
                 .isFreeLimit = ai->isFreeLimit(),
                 .windowHeight = height});
        }
    }
    return nullptr;
}

// Records when the level was opened, which handleExit() needs to tell a quick leave from a real
// one. Closing clears the time.
void Subtitle::switchPanel(PanelState state) {
    if (state == PanelState::None)
        m_openTime.reset();
    else
        m_openTime = toolkit::Clock::nowMs();
    m_panelState = state;
    refreshContent();
}

void Subtitle::handleEnter() {
    useIdle().holdOn();
    // An empty or failed page ends the paging only until the next hover, which may try again.
    m_hasMore = true;
    // A level kept open by a quick leave is still set here, so coming back continues on it instead
    // of starting over.
    if (m_panelState == PanelState::None) {
        const VideoSubtitleState& state = subtitleSlice();
        PanelState first = PanelState::Main;
        if (state.onlyExistAISubtitle()) {
            // Relies on onlyExistAISubtitle() being true only when the AI data is set.
            const auto& ai = *state.aiSubtitleData;
            // A known default language or an earlier selection gives the AI level something to
            // list; with none of them the user has to choose the video's language first.
            first = ai.defaultItem || ai.hasHistoryDefault() || ai.hasServerDefault() || ai.lastSelect
                        ? PanelState::AI
                        : PanelState::AI_Default;
        }
        // The first level opens without an open time: leaving it at once closes it.
        m_panelState = first;
        refreshContent();
    }
    // Coming back in time calls off the delayed close that handleExit() started.
    m_exitTimer.cancel();
}

// Closes the pop-up, at once or after a delay. Leaving 200 ms after a level was opened is below
// 500, so the level stays and the timer calls again after 3000 ms. Leaving after 800 ms closes
// right away, and the timer's call then finds the level already None unless the pointer came back.
void Subtitle::handleExit(bool resetSelect) {
    bool quick = false;
    if (m_openTime) {
        // A level that just changed its size may have moved its edge away from under the
        // pointer: that leave is not the user's, so the pop-up stays a while.
        quick = toolkit::Clock::nowMs() - *m_openTime < kQuickLeaveMs;
        // Cleared so that the timer's own call finds no open time, cannot count as quick and does
        // close the level.
        m_openTime.reset();
        m_exitTimer = toolkit::Timer::singleShot(kExitDelayMs, this, [this] { handleExit(); });
    }
    useIdle().onEvent();
    // Unmarks the row before the store has answered; this shows when a quick exit keeps the panel
    // open.
    if (resetSelect) m_shownIndex = -1;
    if (!quick) m_panelState = PanelState::None;
    refreshContent();
}

// Reports the click, selects the track and leaves through handleExit(), so a click within 500 ms
// of opening the level keeps it up until the delay ends. The reported name length counts UTF-16
// units, not bytes: "字幕" is 2, though it takes 6 bytes in UTF-8.
void Subtitle::onTrackClicked(const SubtitleInfoPtr& track) {
    const std::string name = track->displayName();
    bridge4app().click("subtitle_panel_change",
                       {{"c", "function"},
                        {"d", "subtitle_panel_change"},
                        {"subtitle_type", track->type == SubtitleType::inline_ ? "in" : "out"},
                        {"subtitle_name", name},
                        {"subtitle_name_num", QString::fromStdString(name).size()},
                        {"language", track->language.value_or("")},
                        {"format", track->formart()},
                        {"type", subtitleTypeName(track->type)}});
    videoManager().handleSelectSubtitle(track);
    handleExit();
}

void Subtitle::onAIRowClicked() {
    const auto& ai = subtitleSlice().aiSubtitleData;
    if (!ai) return;
    // Unlike the test in handleEnter(), an earlier selection does not count here: without a
    // default item, a history default or a server default, the language list comes first.
    const bool chooseFirst = !ai->defaultItem && !ai->hasHistoryDefault() && !ai->hasServerDefault();
    switchPanel(chooseFirst ? PanelState::AI_Default : PanelState::AI);
    if (chooseFirst) {
        bridge4app().exposure("ai_subtitle_source_language", {{"c", "function"},
                                                              {"d", "ai_subtitle_panel_change"},
                                                              {"language", ai->curDefaultLang().value_or("")},
                                                              {"source_entry", "first"}});
        return;
    }
    // "wait" covers a selected item whose content is unset or still empty.
    std::string showType = "wait";
    if (!ai->lastSelect)
        showType = "no_selected";
    else if (const auto& content = ai->lastSelect->subtitleInfo->content; content && !content->empty())
        showType = "complete";
    bridge4app().exposure("ai_subtitle_panel",
                          {{"c", "function"}, {"d", "ai_subtitle_panel"}, {"show_type", showType}});
}

// The one path for making a new AI subtitle, from a language list or a recommendation. A member,
// or anyone while the feature is free, gets the item dispatched; others are sent to the payment
// page and the item is dropped. The click is reported in both cases.
void Subtitle::handleAISubtitleClicked(const AISubtitleItemPtr& item, bool fromRecommend) {
    // A copy rather than a reference, so the state handed to the dispatch stays the same whatever
    // happens to the store meanwhile.
    const VideoSubtitleState state = subtitleSlice();
    if (!state.aiSubtitleData) return;
    const AISubtitleData& ai = *state.aiSubtitleData;
    const auto& user = store().state().user;
    const std::string equity = equityType(ai);
    // Read before the dispatch, so the report names the language in use until now next to the
    // newly chosen one.
    const std::string curDefault = ai.curDefaultLang().value_or("");
    if (user.isSVipOrPlus() || ai.isFreeLimit()) {
        item->showType = "hand";
        toolkit::detach(store().dispatch(handleSubtitleLanguageSelected(state, item)));
    } else {
        toolkit::detach(bridge4app().openPay("video_ai_subtitle", false));
    }
    const std::string recommend = fromRecommend ? "1" : "0";
    if (item->isTranslate) {
        bridge4app().click("ai_subtitle_translate", {{"c", "function"},
                                                     {"d", "ai_subtitle_panel_change"},
                                                     {"source_language", item->sourceLang},
                                                     {"translate_language", item->lang},
                                                     {"equity_type", equity},
                                                     {"recommend", recommend}});
    } else {
        bridge4app().click("ai_subtitle_source_language", {{"c", "function"},
                                                           {"d", "ai_subtitle_panel_change"},
                                                           {"language", curDefault},
                                                           {"re_language", item->lang},
                                                           {"equity_type", equity},
                                                           {"recommend", recommend}});
    }
}

void Subtitle::onSubtitleSettingsClicked() {
    switchPanel(PanelState::Settings);
}

void Subtitle::onReselectDefaultClicked() {
    switchPanel(PanelState::AI_Default);
    const auto& ai = subtitleSlice().aiSubtitleData;
    bridge4app().exposure("ai_subtitle_source_language",
                          {{"c", "function"},
                           {"d", "ai_subtitle_panel_change"},
                           {"language", ai ? ai->curDefaultLang().value_or("") : std::string()},
                           {"source_entry", "reselect"}});
}

void Subtitle::onReselectTranslateClicked() {
    switchPanel(PanelState::AI_Translate);
    const auto& ai = subtitleSlice().aiSubtitleData;
    bridge4app().exposure("ai_subtitle_translate",
                          {{"c", "function"},
                           {"d", "ai_subtitle_translate"},
                           {"source_language", ai ? ai->curDefaultLang().value_or("") : std::string()},
                           {"translate_language", ai ? ai->transLang().value_or("") : std::string()}});
}

void Subtitle::onAISubtitleRecommendLangClicked(const std::string& code, bool translate) {
    const auto& ai = subtitleSlice().aiSubtitleData;
    // With "en" as the default, a recommended translation to "cn" becomes the pair en, cn. If it
    // is no translation, or no default is known, the code stands on both sides.
    const std::string source = translate && ai ? ai->curDefaultLang().value_or(code) : code;
    handleAISubtitleClicked(std::make_shared<AISubtitleItem>(source, code), true);
    switchPanel(PanelState::None);
}

void Subtitle::onAISubtitleItemClicked(const AISubtitleItemPtr& item) {
    // Closes only when there is finished content to show; otherwise the panel stays open and its
    // row can show the task's status.
    if (item->status == kAITaskComplete && item->subtitleInfo->content) switchPanel(PanelState::None);
    item->showType = "hand";
    toolkit::detach(store().dispatch(clickAISubtitleItem(item)));
}

void Subtitle::onAiSubtitleBackClicked() {
    const VideoSubtitleState& state = subtitleSlice();
    const bool others = state.hasInlineSubtitle() || state.hasExtenalSubtitle();
    // The main level is worth returning to if it has other tracks to offer or a subtitle is
    // selected; if not, back closes the pop-up.
    switchPanel(others || state.subtitleIndex != -1 ? PanelState::Main : PanelState::None);
}

void Subtitle::handleCloseEntryClicked() {
    toolkit::detach(store().dispatch(closeSubtitle()));
    handleExit(true);
}

// Runs when the pointer enters the pop-up's content. Two external files and one embedded track are
// reported as "out2|in1", and an unset list counts as 0.
void Subtitle::sendPanelExposure() {
    const VideoSubtitleState& state = subtitleSlice();
    const auto count = [](const std::optional<SubtitleList>& list) { return list ? list->size() : 0; };
    bridge4app().exposure("subtitle_panel",
                          {{"c", "function"},
                           {"d", "subtitle_panel"},
                           {"subtitle_num", "out" + std::to_string(count(state.extenalSubtitleList)) + "|in" +
                                                std::to_string(count(state.inlineSubtitleList))},
                           {"format", distinctFormats(state)}});
}

void Subtitle::followExtenalList(SubtitleScroll* list) {
    // The list is made again with each change of the slice; it keeps its place.
    list->verticalScrollBar()->setValue(m_extenalScroll);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, list](int value) {
        // Capturing the raw list pointer works because the scroll bar belongs to the list, so the
        // signal ends with it. The loading flag keeps further scrolling near the end from starting
        // a second request.
        m_extenalScroll = value;
        if (list->extentAfter() <= kLoadMoreExtent && m_hasMore && !m_loadingMore) loadMore();
    });
}

void Subtitle::loadMore() {
    // Both the throttled call and the page's answer may come after the button is gone, hence the
    // guarded pointer and a test in each.
    const QPointer<Subtitle> self(this);
    // The flag goes up only with a request that really runs: one the throttle drops
    // would never bring it down again.
    CommonUtil::throttle(
        [self] {
            if (!self) return;
            self->m_loadingMore = true;
            const std::string folder = store().state().video.pdirFid;
            toolkit::detach(store().dispatch(
                handleRequestNextPageExtenalSubtitle(folder, [self](const std::optional<SubtitleData>& page) {
                    if (!self) return;
                    self->m_loadingMore = false;
                    // No page and an empty page both stop the paging.
                    self->m_hasMore = page && !page->subtitleList.empty();
                })));
            // No request for a video without a folder: nothing will answer.
            if (folder.empty()) self->m_loadingMore = false;
        },
        kLoadMoreThrottleMs, "_loadSubtitleMore");
}

void Subtitle::showLoadResult(const std::any& result) {
    if (!isVisible()) return;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing;
    // each flag then reads as false, as a missing key does.
    const auto* map = std::any_cast<std::map<std::string, bool>>(&result);
    const auto flag = [&](const char* key) {
        if (!map) return false;
        const auto it = map->find(key);
        return it != map->end() && it->second;
    };
    const bool ai = flag("type_ai");
    const bool success = flag("success");
    const char* text = ai ? (success ? "AI字幕加载成功，即将展示字幕" : "AI字幕加载失败")
                          : (success ? "字幕加载成功" : "字幕加载失败");
    Toast::toast(text, ToastOptions{.duration = kLoadResultToastMs, .type = ToastType::text});
}

// A rebuild is enough because makeView() reads the window height anew. In picture-in-picture the
// panels are left as they are.
void Subtitle::onWindowResized(bool isPip, QSize) {
    // The lists' heights follow the window's.
    if (isVisible() && !isPip) refreshContent();
}

void Subtitle::paintEvent(QPaintEvent*) {
    if (!m_enabled) return;
    QPainter painter(this);
    painter.setFont(pixelTextFont(13));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    if (!m_progress) return;
    // The bar lies along the bottom edge, inset like the text. On a button 60 wide it spans 40, so
    // a progress of 25 fills 10 of them.
    const QRectF bar(kPadding, height() - kProgressHeight, width() - 2 * kPadding, kProgressHeight);
    painter.fillRect(bar, QColor::fromRgba(kProgressRest));
    painter.fillRect(
        QRectF(bar.left(), bar.top(), bar.width() * static_cast<double>(*m_progress) / 100.0, bar.height()),
        Qt::white);
}

}  // namespace pelk
