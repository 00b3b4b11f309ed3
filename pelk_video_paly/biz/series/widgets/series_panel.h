#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "pelk_video_paly/biz/series/store/video_series_page_store.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/store/window_state.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/subscription.h"

namespace pelk {

class RotateLoadingImage;
class SeriesBackTop;
class SeriesInfoHeader;
class SeriesListHeader;
class SeriesVideoList;
class TablistPoper;

// The page of the side panel's "视频" tab: the videos of the series (or folder) the
// current video belongs to under a header with the series and a pinned header with the
// selected tab and the entry to the tab list. It pages as the list nears its ends, marks
// the playing video and follows switches, seeks and the play state, brings the playing
// video into view, offers a way back to the top and, once per user, a guide bubble.
// It keeps its own store from its start to its end, so it stays alive (and keeps its
// place) while the side panel shows another tab: the host hides it, never deletes it.
class SeriesPanel : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    enum class LoadState { idle, loading, loaded, error };

    // Content starts this far below the page's top.
    static constexpr int kTopMargin = 16;
    // Pages are asked for within this distance of an edge.
    static constexpr double kEdgeDistance = 90;
    static constexpr std::int64_t kLoadSpacingMs = 100;
    static constexpr std::int64_t kScrollSettleMs = 50;
    static constexpr std::int64_t kScrollToMs = 250;
    static constexpr std::int64_t kBubbleMs = 5000;

    explicit SeriesPanel(QWidget* parent = nullptr);
    ~SeriesPanel() override;

    VideoSeriesPageStore& seriesStore() { return *m_store; }
    // Completes when the first fill of the panel ended.
    [[nodiscard]] toolkit::Task<void> initDone() const { return m_initDone.future(); }

    LoadState loadState() const { return m_loadState; }
    SeriesVideoList* list() const { return m_list; }
    SeriesInfoHeader* infoHeader() const { return m_info; }
    SeriesListHeader* listHeader() const { return m_header; }
    SeriesBackTop* backTop() const { return m_backTop; }
    bool showBackTop() const { return m_showBackTop; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool tabListFolded() const { return m_tabListFolded; }
    bool pinSeriesInfo() const { return m_pinSeriesInfo; }
    TablistPoper& popTab() { return *m_popTab; }

    [[nodiscard]] toolkit::Task<void> scrollToVideo(SeriesVideoPtr video);
    void hideGuideBubble();
    bool isShowingBubble() const { return m_bubbleVisible; }

    // The side panel's tab changed (or the panel was rebuilt): coming back to this tab
    // brings the playing video into view.
    void panelStateChanged(PanelState state);

    // Playback events.
    void onRefreshSeriesData(VideoEventStatus status) override;
    void onPrepread() override;
    void onWillPlayVideo(const MediaSource& source, VideoFromType from) override;
    void onPlayStateChange(bool playing) override;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    toolkit::Task<void> initData();
    toolkit::Task<void> refreshAfterReload();
    toolkit::Task<void> loadMoreData(bool before);
    toolkit::Task<void> showGuideBubbleIfNeed();
    toolkit::Task<void> selectTab(SeriesTabPtr tab);
    void setLoadState(LoadState state);
    void onStoreChanged(const CloudVideoSeriesPageState& state);
    void ensureList(const CloudVideoSeriesPageState& state);
    void updateHeaders(const CloudVideoSeriesPageState& state);
    void onVideoListScroll(double pixels);
    void setShowBackTop(bool show);
    void clickVideo(const SeriesVideoPtr& video);
    void openFolder();
    void popTabList();
    void hideTabList();
    void reportPanelExpo();
    void placeChildren();

    // Shared with the panel's running work, which may outlive the panel by a wait.
    std::shared_ptr<VideoSeriesPageStore> m_store;
    toolkit::Subscription m_storeChanges;
    toolkit::Subscription m_appChanges;
    toolkit::Completer<void> m_initDone;
    LoadState m_loadState = LoadState::idle;
    bool m_isPlaying = false;
    std::unique_ptr<TablistPoper> m_popTab;
    bool m_showBackTop = false;
    bool m_tabListFolded = true;
    bool m_pinSeriesInfo = true;
    std::optional<PanelState> m_lastPanelState;
    bool m_isLoadingMore = false;
    bool m_bubbleVisible = false;
    bool m_bubbleChecking = false;
    bool m_isBackup = false;

    RotateLoadingImage* m_loading;
    QWidget* m_content;
    SeriesVideoList* m_list = nullptr;
    SeriesInfoHeader* m_info = nullptr;
    SeriesListHeader* m_header = nullptr;
    int m_infoHeaderIndex = -1;
    int m_listHeaderIndex = -1;
    SeriesBackTop* m_backTop;
};

}  // namespace pelk
