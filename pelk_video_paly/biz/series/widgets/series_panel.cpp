/*
 * Runs the series page from a page store of its own. State flows one way: actions are dispatched
 * to the store, its change callback reaches onStoreChanged(), and that picks the list widget,
 * refreshes both headers and then hands over the videos and the playing mark. Playback events come
 * in as an observer of the video manager and are turned into dispatches or passed to the list.
 * Work that waits is written as coroutines that hold the store by shared pointer and look at a
 * QPointer to the panel after each wait, since the panel may be deleted meanwhile.
 */
#include "pelk_video_paly/biz/series/widgets/series_panel.h"

#include <algorithm>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/biz/series/store/series_page_thunks.h"
#include "pelk_video_paly/biz/series/store/series_stat.h"
#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"
#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"
#include "pelk_video_paly/biz/series/widgets/series_panel_headers.h"
#include "pelk_video_paly/biz/series/widgets/series_tablist.h"
#include "pelk_video_paly/biz/series/widgets/tablist_poper.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/prefs/preferences.h"
#include "toolkit/time/clock.h"

namespace pelk {

using toolkit::Json;

namespace {
const QString kLoadingImage = QStringLiteral(":/assets/images/video_player/courseware_pic_loading.png");
// The row height the first jump estimates by.
constexpr int kJumpRowEstimate = 114;
// Where a backup row that is not built is estimated to lie: its slot and the pinned header.
constexpr int kBackupRowEstimate = 98;
// Both estimates are used together in scrollToVideo(): video index 10 gives (10 - 1) * 98 + 60 =
// 942 px.
constexpr int kBackupHeaderEstimate = 60;

// A series can be present with an empty id. It then counts as a plain folder: the title reads
// "播放列表" and openFolder() takes the parent folder route.
bool hasSeriesId(const std::optional<SeriesInfo>& series) {
    return series && !series->seriesId.empty();
}

// The first match wins if a fid occurs twice. An empty fid is compared like any other, so it would
// match a video that has none; initData() guards against that itself.
std::optional<size_t> indexByFid(const std::vector<SeriesVideoPtr>& videos, const std::string& fid) {
    for (size_t i = 0; i < videos.size(); ++i) {
        if (videos[i]->fid() == fid) return i;
    }
    return std::nullopt;
}

// The flag is kept per uid. Without a uid the key is the bare prefix, which runs without a uid
// then share.
std::string guideBubbleKey() {
    return "user_guide_bubble_flag_" + args().get("uid").value_or("");
}
}  // namespace

SeriesPanel::SeriesPanel(QWidget* parent)
    : QWidget(parent),
      m_store(buildVideoSeriesPageStore()),
      m_loading(new RotateLoadingImage(kLoadingImage, this)),
      m_content(new QWidget(this)),
      m_backTop(new SeriesBackTop(m_content)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    setPalette(palette);
    m_loading->hide();
    m_backTop->hide();
    m_backTop->onTap([this] {
        if (m_list) m_list->jumpTo(0);
        videoStat().report(SeriesStat::backTopClick());
    });
    m_storeChanges =
        m_store->onChange([this](const CloudVideoSeriesPageState& state) { onStoreChanged(state); });
    // Called directly to build the first list and both headers from the initial state, so the
    // steps and callbacks that follow find m_list, m_info and m_header set.
    onStoreChanged(m_store->state());
    m_popTab = std::make_unique<TablistPoper>(this);

    toolkit::detach(initData());
    videoManager().addObserver(this);
    m_isPlaying = videoManager().isPlaying();
    m_appChanges =
        store().onChange([this](const AppState& state) { panelStateChanged(state.window.panelState); });
}

// Runs while the child widgets still exist, as QWidget's destructor deletes them later. The
// observer goes first, so that no playback event reaches a panel that is being taken apart.
SeriesPanel::~SeriesPanel() {
    videoManager().removeObserver(this);
    m_popTab->remove();
    // Whoever waits for the first fill ends with the panel.
    m_initDone.complete();
}

// First fill, started by the constructor and not awaited there. The steps after the wait touch
// members, so they run only if the panel is still alive; keep holds the store for the dispatch
// even if it is not.
toolkit::Task<void> SeriesPanel::initData() {
    QPointer<SeriesPanel> self(this);
    const auto keep = m_store;
    auto refresh = refreshPanel();
    co_await keep->dispatch(std::move(refresh));
    if (!self) co_return;
    reportPanelExpo();
    setLoadState(LoadState::loaded);
    const auto& state = m_store->state();
    // The store tells its views on the next turn of the loop: lay the list out now, so
    // that the jump below has the rows to go to.
    onStoreChanged(state);
    // The jump is a plain estimate: a playing video at index 10 goes to 10 * 114 = 1140 px. An
    // empty fid is refused, because it would match the first video without one.
    if (state.playingVideo && m_list) {
        if (auto i = indexByFid(state.videoList, state.playingVideo->fid());
            i && !state.playingVideo->fid().empty())
            m_list->jumpTo(double(*i) * kJumpRowEstimate);
    }
    m_initDone.complete();
}

// Reads the video manager's data source, not m_store. Without a selected tab it reports 0 videos
// and an empty fid list; without a series the title falls back to the name of the file being
// played.
void SeriesPanel::reportPanelExpo() {
    const DataService& service = videoManager().seriesDataSource;
    const auto& series = service.series();
    const SeriesTabPtr tab = service.selectTab();
    const bool isCollection = hasSeriesId(series);
    Json fids = Json::array();
    if (tab) {
        for (const auto& v : tab->videos) fids.push_back(v->fid());
    }
    std::string tabTitle = "播放列表";
    if (isCollection) tabTitle = tab ? tab->name : "选集";
    videoStat().report(SeriesStat::panelExpo(),
                       Json{{"is_collection", isCollection},
                            {"title", series ? series->title : videoManager().mediaSource().fileName},
                            {"tab_title", tabTitle},
                            {"video_num", tab ? std::int64_t(tab->videos.size()) : 0},
                            {"fid_list", fids}});
}

// Spinner and content exclude each other. The error state keeps the spinner, while idle shows the
// content just as loaded does.
void SeriesPanel::setLoadState(LoadState state) {
    m_loadState = state;
    const bool spinning = state == LoadState::loading || state == LoadState::error;
    m_loading->setVisible(spinning);
    m_content->setVisible(!spinning);
}

// Backup and other series need different list widgets, so a change of kind replaces the list along
// with both headers, and their callbacks are wired anew. While the kind stays the same the call
// returns at once; the first call passes that test because m_list is still null. A new list has no
// videos yet: onStoreChanged() fills it right after.
void SeriesPanel::ensureList(const CloudVideoSeriesPageState& state) {
    const bool backup = state.series && state.series->isBackupSrc();
    if (m_list && backup == m_isBackup) return;
    m_isBackup = backup;
    // The old list may be the sender of the signal being handled, so it is hidden now and deleted
    // from the event loop.
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    if (backup) {
        m_list = new SeriesBackupList(m_content);
    } else {
        m_list = new SeriesNormalList(m_content);
    }
    // Both headers are created without a parent and handed to the list through addHeader() below;
    // the indexes it returns are needed for later changes of extent and pinning.
    m_info = new SeriesInfoHeader;
    m_header = new SeriesListHeader;
    m_info->resize(width(), 0);
    m_info->onOpenFolder([this] { openFolder(); });
    m_header->onEntryTap([this] {
        if (m_tabListFolded) {
            popTabList();
        } else {
            hideTabList();
        }
    });
    m_header->onEntryVisible([this](bool visible) {
        if (visible) {
            toolkit::detach(showGuideBubbleIfNeed());
        } else {
            hideGuideBubble();
        }
    });
    // The series info takes over the current pin state, so replacing the list does not pin it
    // again after the user has scrolled. The header with the tab entry is pinned in either case.
    m_infoHeaderIndex = m_list->addHeader(m_info, 0, m_pinSeriesInfo);
    m_listHeaderIndex = m_list->addHeader(m_header, SeriesListHeader::kExtent, true);
    m_list->setPlaying(m_isPlaying);
    m_list->onClick([this](const SeriesVideoPtr& video) { clickVideo(video); });
    connect(m_list, &toolkit::VirtualList::scrolled, this, &SeriesPanel::onVideoListScroll);
    // The user's own scrolling releases the series info from the top. It stays released until
    // onRefreshSeriesData() reports the end of a reload.
    connect(m_list, &toolkit::VirtualList::userScrolled, this, [this] {
        m_pinSeriesInfo = false;
        if (m_list) m_list->setHeaderPinned(m_infoHeaderIndex, false);
    });
    m_list->show();
    m_backTop->raise();
    placeChildren();
}

// Needs the headers made by ensureList(). The order matters for the info header: setSeries()
// computes the extent that the list is given on the next line, and without a series that extent is
// 0.
void SeriesPanel::updateHeaders(const CloudVideoSeriesPageState& state) {
    m_info->resize(m_list->width(), m_info->height());
    m_info->setSeries(state.series);
    m_list->setHeaderExtent(m_infoHeaderIndex, m_info->extent());
    const bool hasTabs = !state.oneTabList.empty();
    m_header->setTitle(hasSeriesId(state.series) ? QStringLiteral("选集") : QStringLiteral("播放列表"));
    m_header->setHasTabs(hasTabs);
    const auto tab = state.selectTab();
    m_header->setSelectedPath(tab ? QString::fromStdString(tab->tabPath()) : QString());
    // A backup list keeps the full header height even without tabs; other lists shrink it.
    m_list->setHeaderExtent(m_listHeaderIndex, hasTabs || m_isBackup ? SeriesListHeader::kExtent
                                                                     : SeriesListHeader::kExtentWithoutTabs);
}

// ensureList() has to come first, since the calls after it use m_list and the headers unchecked.
// The playing mark is set after the videos, so it applies to the rows now in the list.
void SeriesPanel::onStoreChanged(const CloudVideoSeriesPageState& state) {
    ensureList(state);
    updateHeaders(state);
    // The list is laid out again only when the store holds another list of videos.
    if (state.videoList != m_list->videos()) m_list->setVideos(state.videoList);
    m_list->setPlayingVideo(state.playingVideo);
}

void SeriesPanel::onVideoListScroll(double pixels) {
    if (!m_list) return;
    // In a short list both edges can be near at once, and then the page before wins. With a scroll
    // extent of 120, position 60 meets both tests (60 <= 90 and 60 >= 30) and asks for earlier
    // videos. Repeated calls while scrolling are held back by m_isLoadingMore.
    if (pixels <= kEdgeDistance) {
        toolkit::detach(loadMoreData(true));
    } else if (pixels >= m_list->maxScrollExtent() - kEdgeDistance) {
        toolkit::detach(loadMoreData(false));
    }
    const QWidget* top = window();
    // The button appears after scrolling further than the height of the top-level window, not of
    // this panel.
    setShowBackTop(pixels > (top ? top->height() : height()));
}

void SeriesPanel::setShowBackTop(bool show) {
    if (m_showBackTop == show) return;
    m_showBackTop = show;
    m_backTop->setVisible(show);
}

// One load at a time in either direction. After a success the flag stays set for another
// kLoadSpacingMs, so the scroll events caused by the new rows do not ask for the next page
// immediately. After a failure it is cleared at once.
toolkit::Task<void> SeriesPanel::loadMoreData(bool before) {
    if (m_isLoadingMore) co_return;
    QPointer<SeriesPanel> self(this);
    const auto keep = m_store;
    m_isLoadingMore = true;
    bool failed = false;
    try {
        auto load = loadMoreVideo(before, keep->state().selectTab());
        co_await keep->dispatch(std::move(load));
    } catch (...) {
        // Only noted here: the panel may have gone during the wait, so members are left alone
        // until self has been checked.
        failed = true;
    }
    if (!self) co_return;
    if (failed) {
        // The next scroll at the edge tries again.
        m_isLoadingMore = false;
        co_return;
    }
    co_await toolkit::delay(kLoadSpacingMs);
    if (!self) co_return;
    m_isLoadingMore = false;
}

// Reports the click, then starts playing and scrolling side by side without waiting for either.
// file_pos counts from 1, so the first video reports 1, and 0 means the video is not in the list.
// A file_struct that is not a string is sent as its JSON text.
void SeriesPanel::clickVideo(const SeriesVideoPtr& video) {
    const auto& state = m_store->state();
    const auto index = indexByFid(state.videoList, video->fid());
    videoStat().report(
        SeriesStat::videoClick(),
        Json{{"is_collection", hasSeriesId(state.series)},
             {"collection_title", state.series ? state.series->seriesName : ""},
             {"file_struct", video->fileStruct().is_string() ? video->fileStruct().get<std::string>()
                                                             : video->fileStruct().dump()},
             {"file_id", video->fid()},
             {"title", video->fileName()},
             {"file_type", "video"},
             {"format", video->formatType()},
             {"file_source", video->fileSource()},
             {"file_pos", index ? std::int64_t(*index) + 1 : 0}});
    toolkit::detach(m_store->dispatch(playVideo(video)));
    toolkit::detach(scrollToVideo(video));
}

// Takes the video by value because the wait outlasts the caller's reference. List and state are
// read after that wait, since both may have been replaced during it. Rows whose place is known get
// an animated scroll; otherwise the list jumps to an estimate.
toolkit::Task<void> SeriesPanel::scrollToVideo(SeriesVideoPtr video) {
    QPointer<SeriesPanel> self(this);
    // The list is rebuilt with the new state before it is measured.
    co_await toolkit::delay(kScrollSettleMs);
    if (!self || !video || !m_list) co_return;
    const auto& videos = m_store->state().videoList;
    const auto index = indexByFid(videos, video->fid());
    // Rows of the normal list all have their place; the backup list knows only the
    // rows built near the view.
    if (m_list->builtVideo(*video) || (m_list->placesEveryRow() && index)) {
        // index is the place among the videos, row is the list's own number for it. The first
        // decides the alignment, the second is what the list scrolls to.
        const auto row = m_list->rowOf(video->fid());
        if (!index || !row) co_return;
        // The last two videos align at 1.0, the others at 0.5. Of 20 videos, index 17 leaves 3 and
        // gives 0.5, while index 18 leaves 2 and gives 1.0.
        const double alignment = videos.size() - *index > 2 ? 0.5 : 1.0;
        QPointer<SeriesVideoList> list(m_list);
        co_await list->scrollToIndex(*row, alignment, kScrollToMs);
        co_return;
    }
    // Index 0 to 3 causes no jump, which also keeps the unsigned *index - 1 from wrapping. The
    // target is one row early and is capped at the end of the list.
    if (index && *index > 3) {
        m_list->jumpTo(std::min(double(*index - 1) * kBackupRowEstimate + kBackupHeaderEstimate,
                                m_list->maxScrollExtent()));
    }
}

// Called for every change of the app state, so an unchanged panel state is dropped here.
// m_lastPanelState starts empty, which lets the first call through whatever its value.
void SeriesPanel::panelStateChanged(PanelState state) {
    if (m_lastPanelState == state) return;
    m_lastPanelState = state;
    if (state == PanelState::series && m_list) toolkit::detach(scrollToVideo(m_store->state().playingVideo));
}

// Any status other than begin ends the spinner, whether or not the reload brought data. The tab
// list is closed and the series info pinned again before the new state is fetched.
void SeriesPanel::onRefreshSeriesData(VideoEventStatus status) {
    if (status == VideoEventStatus::begin) {
        setLoadState(LoadState::loading);
        return;
    }
    setLoadState(LoadState::loaded);
    m_pinSeriesInfo = true;
    if (m_list) m_list->setHeaderPinned(m_infoHeaderIndex, true);
    hideTabList();
    toolkit::detach(refreshAfterReload());
}

// Scrolls only while the series tab is showing. If another tab is open, panelStateChanged() brings
// the video into view on the way back.
toolkit::Task<void> SeriesPanel::refreshAfterReload() {
    QPointer<SeriesPanel> self(this);
    const auto keep = m_store;
    auto refresh = refreshPanel();
    co_await keep->dispatch(std::move(refresh));
    if (!self) co_return;
    if (store().state().window.panelState != PanelState::series) co_return;
    auto playing = m_store->state().playingVideo;
    co_await scrollToVideo(playing);
}

void SeriesPanel::onPrepread() {
    m_isPlaying = videoManager().isPlaying();
    if (m_list) m_list->setPlaying(m_isPlaying);
}

void SeriesPanel::onPlayStateChange(bool playing) {
    m_isPlaying = playing;
    if (m_list) m_list->setPlaying(playing);
}

// For another video the mark moves to it with its own last position; if that video is not in the
// list, the mark stays where it is. For the video already marked only the position is renewed,
// from the source. Nothing happens while no video is marked.
void SeriesPanel::onWillPlayVideo(const MediaSource& source, VideoFromType) {
    const auto& state = m_store->state();
    if (!state.playingVideo) return;
    const std::string fid = source.fid.value_or("");
    if (fid != state.playingVideo->fid()) {
        const auto index = indexByFid(state.videoList, fid);
        if (!index) return;
        const auto video = state.videoList[*index];
        m_store->dispatch(refreshPlayingVideo(video, video->lastPlayPos()));
        return;
    }
    m_store->dispatch(refreshPlayingVideo(state.playingVideo, Tools::parseInt(Json(source.position))));
}

// The target of the seek is stored as the playing video's position, before the player gets there.
void SeriesPanel::onWillSeekPos(int seconds, std::optional<SeekFrom>) {
    const auto& playing = m_store->state().playingVideo;
    if (playing) m_store->dispatch(refreshPlayingVideo(playing, seconds));
}

// Pauses first, then opens one of two places: the series directory if the series has an id,
// otherwise the parent folder. A missing parent fid is passed as an empty string on the first
// route and as nullopt on the second.
void SeriesPanel::openFolder() {
    videoStat().report(SeriesStat::openDirClick(), Json::object());
    videoManager().pause();
    const auto& series = videoManager().seriesDataSource.series();
    const std::string fid = videoManager().mediaSource().fid.value_or("");
    if (hasSeriesId(series)) {
        const auto& info = videoManager().fileInfo;
        toolkit::detach(bridge4app().openSeriesDir(fid, info && info->pdirFid ? *info->pdirFid : "",
                                                   series->seriesId, series->source));
        return;
    }
    const auto& folder = videoManager().pdirFileInfo;
    toolkit::detach(bridge4app().openPdirDirectory(fid, folder ? folder->fid : std::nullopt,
                                                   folder ? folder->fileName : std::nullopt));
}

// Started each time the entry becomes visible. The key is built before the first wait, so reading
// and writing use the same uid even if the args change in between.
toolkit::Task<void> SeriesPanel::showGuideBubbleIfNeed() {
    // The entry may show twice while the flag is read: one reading at a time.
    if (m_bubbleVisible || m_bubbleChecking) co_return;
    QPointer<SeriesPanel> self(this);
    m_bubbleChecking = true;
    const std::string key = guideBubbleKey();
    const auto prefs = co_await toolkit::Preferences::getInstance();
    if (!self) co_return;
    m_bubbleChecking = false;
    if (prefs->getBool(key).value_or(false) || m_bubbleVisible) co_return;
    videoStat().report(SeriesStat::guideBubbleExpo());
    // Written before it shows: the bubble is seen once per user even if the panel goes.
    co_await prefs->setBool(key, true);
    if (!self) co_return;
    m_bubbleVisible = true;
    if (m_header) m_header->setBubbleVisible(true);
    // The bubble goes after 5 seconds unless hiding the entry took it away earlier; hiding it
    // twice does no harm.
    co_await toolkit::delay(kBubbleMs);
    if (!self) co_return;
    hideGuideBubble();
}

void SeriesPanel::hideGuideBubble() {
    m_bubbleVisible = false;
    if (m_header) m_header->setBubbleVisible(false);
}

void SeriesPanel::popTabList() {
    m_tabListFolded = false;
    if (m_header) m_header->setFolded(false);
    videoStat().report(SeriesStat::tabEntryClick(), Json::object());
    const auto& state = m_store->state();
    const std::string currentFid = videoManager().mediaSource().fid.value_or("");
    SeriesTablist::TabChain playingChain;
    // The first tab that holds the current video gives the chain to mark as playing. If none does,
    // the chain stays empty.
    for (const auto& tab : videoManager().seriesDataSource.allTabs()) {
        const bool holds = std::any_of(tab->videos.begin(), tab->videos.end(),
                                       [&](const SeriesVideoPtr& v) { return v->fid() == currentFid; });
        if (holds) {
            playingChain = tab->parentTabChain();
            break;
        }
    }
    const auto selected = state.selectTab();
    SeriesTablist::Inputs in;
    in.tabs = state.oneTabList;
    in.playingChain = playingChain;
    if (selected) in.selectedChain = selected->parentTabChain();
    // Counts the levels that have tabs: with the first two filled and the third empty it is 1 + 1
    // + 0 = 2.
    in.tabLevelNum =
        int(!state.oneTabList.empty()) + int(!state.twoTabList.empty()) + int(!state.threeTabList.empty());
    in.anchor = m_header ? m_header->entry() : nullptr;
    in.onTap = [this](const SeriesTabPtr& tab) { toolkit::detach(selectTab(tab)); };
    // Once resumed, it uses only its locals and parameters, not the captured this: the captures
    // live in the tab list, which may have been removed during the wait. The sub tabs are read
    // after the dispatch, so the column gets what the hover brought in.
    in.onHover = [this](SeriesTabPtr tab, SeriesTablist::ColumnHolder holder) -> toolkit::Task<void> {
        QPointer<SeriesPanel> self(this);
        const auto keep = m_store;
        auto hover = hoverOnTab(tab);
        co_await keep->dispatch(std::move(hover));
        if (!self) co_return;
        holder(tab->subTabs);
    };
    in.onDismiss = [this] { hideTabList(); };
    // The callback only restores the folded state; removing the popup is left to hideTabList().
    m_popTab->pop(new SeriesTablist(std::move(in)), m_header ? m_header->entry() : nullptr, [this] {
        m_tabListFolded = true;
        if (m_header) m_header->setFolded(true);
    });
}

// A tab with sub tabs is not a choice in itself, so tapping it does nothing here. The tab is taken
// by value and thus outlives the popup closed two lines below. The previous tab is read before the
// dispatch, or the report would name the new one twice.
toolkit::Task<void> SeriesPanel::selectTab(SeriesTabPtr tab) {
    if (tab->hasSubTabs) co_return;
    hideTabList();
    setShowBackTop(false);
    const auto before = m_store->state().selectTab();
    videoStat().report(SeriesStat::tabClick(), Json{{"tab_level", tab->level.value_or(0)},
                                                    {"tab_before", before ? before->tabPath() : ""},
                                                    {"tab_after", tab->tabPath()}});
    const auto keep = m_store;
    auto change = switchToTab(tab);
    co_await keep->dispatch(std::move(change));
}

// Also runs after a reload and on a tab choice, whether or not a popup is open.
void SeriesPanel::hideTabList() {
    m_tabListFolded = true;
    if (m_header) m_header->setFolded(true);
    m_popTab->remove();
}

void SeriesPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// Runs on each resize and again from ensureList(), because a new list has no geometry yet. A page
// of 400 x 600 puts the 32 px spinner at (184, 284). The content height is held at 0 or more for
// pages lower than the top margin.
void SeriesPanel::placeChildren() {
    m_loading->setGeometry((width() - 32) / 2, (height() - 32) / 2, 32, 32);
    m_content->setGeometry(0, kTopMargin, width(), std::max(0, height() - kTopMargin));
    if (m_list) m_list->setGeometry(m_content->rect());
    if (m_info && m_list) m_info->resize(m_list->width(), m_info->height());
    m_backTop->move(m_content->width() - SeriesBackTop::kMargin - SeriesBackTop::kSize,
                    m_content->height() - SeriesBackTop::kMargin - SeriesBackTop::kSize);
}

}  // namespace pelk
