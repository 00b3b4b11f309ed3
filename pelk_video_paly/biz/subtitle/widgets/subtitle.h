#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_ai_translate_widget.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/utils/window_event_observer.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/time/clock.h"

namespace pelk {

class Popover;
class SubtitleScroll;

// The subtitle button of the control bar and the pop-up it opens on hover: the
// embedded tracks, the folder's subtitle files, the AI subtitles with their language
// lists, the settings, and closing the subtitle. It names the subtitle shown, shows
// the progress of an AI subtitle being made, and turns load results into toasts. It
// takes no room while the video has no subtitle source.
class Subtitle : public QWidget, public WindowEventObserver, public SubtitleAIPanelObserver {
    Q_OBJECT
public:
    // What the pop-up shows.
    enum class PanelState { None, Main, Extenal, Settings, AI, AI_Default, AI_Translate };

    static constexpr std::int64_t kQuickLeaveMs = 500;
    static constexpr std::int64_t kExitDelayMs = 3000;
    static constexpr std::int64_t kLoadResultToastMs = 3000;
    static constexpr std::int64_t kLoadMoreThrottleMs = 300;
    static constexpr int kLoadMoreExtent = 10;
    static constexpr int kHeight = 32;
    static constexpr int kPadding = 10;
    static constexpr int kProgressHeight = 3;
    static constexpr double kWideOffset = -94;
    static constexpr double kNarrowOffset = -76;
    static constexpr double kGap = 40;

    // The store's subtitle slice, with what the AI items change in place.
    struct VM {
        VideoSubtitleState slice;
        std::int64_t lastSelectStatus = -1;
        std::int64_t lastSelectProgress = 0;
        std::int64_t defaultStatus = -1;
        std::int64_t transStatus = -1;
        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const VideoSubtitleState& slice);

    explicit Subtitle(QWidget* parent = nullptr);
    ~Subtitle() override;

    PanelState panelState() const { return m_panelState; }
    Popover* popover() const { return m_popover; }
    // The level the pop-up shows, null while closed.
    QWidget* panelView() const;
    QString buttonText() const { return m_text; }
    // The part of an AI subtitle made so far, while one is being made.
    std::optional<std::int64_t> progress() const { return m_progress; }
    std::int64_t shownIndex() const { return m_shownIndex; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    bool isExitPending() const { return m_exitTimer.isActive(); }

    QSize sizeHint() const override;

    void onWindowResized(bool isPip, QSize size) override;

    void onSubtitleSettingsClicked() override;
    void onReselectDefaultClicked() override;
    void onReselectTranslateClicked() override;
    void onAISubtitleRecommendLangClicked(const std::string& code, bool translate) override;
    void onAISubtitleItemClicked(const AISubtitleItemPtr& item) override;
    void onAiSubtitleBackClicked() override;
    void handleCloseEntryClicked() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Host;

    void build();
    void refreshContent();
    QWidget* makeView();
    void switchPanel(PanelState state);
    void handleEnter();
    void handleExit(bool resetSelect = false);
    void onTrackClicked(const SubtitleInfoPtr& track);
    void onAIRowClicked();
    void handleAISubtitleClicked(const AISubtitleItemPtr& item, bool fromRecommend = false);
    void sendPanelExposure();
    void followExtenalList(SubtitleScroll* list);
    void loadMore();
    void showLoadResult(const std::any& result);
    int windowHeight() const;

    PanelState m_panelState = PanelState::None;
    std::optional<std::int64_t> m_openTime;
    toolkit::ScopedTimer m_exitTimer;
    std::int64_t m_shownIndex = -1;
    bool m_loadingMore = false;
    bool m_hasMore = true;
    int m_extenalScroll = 0;
    QString m_text;
    std::optional<std::int64_t> m_progress;
    bool m_enabled = false;
    Popover* m_popover;
    QPointer<Host> m_host;
    toolkit::StoreConnector<VM> m_store{this};
    EventBus::Registration m_loadResult;
};

}  // namespace pelk
