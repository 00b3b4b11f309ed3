#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/utils/window_event_observer.h"

namespace pelk {

class ClampedText;
class EpisodeInfoView;
struct VideoUserSetting;

// The panel at the bottom left of the video in a video's last five seconds: counts down
// to the next episode, which the video manager plays at the end unless "取消" was
// tapped; "立即播放" plays it at once. The panel is its own size: the video around it
// keeps its clicks.
class EpisodeAutoPlayAlert : public QWidget, public VideoManagerEventObserver, public WindowEventObserver {
    Q_OBJECT
public:
    static constexpr int kWidth = 397;
    static constexpr int kHeight = 137;
    static constexpr int kBottomMargin = 92;
    static constexpr int kPadding = 12;
    static constexpr int kLeadSeconds = 5;
    // A seek this far before the end or further hides the panel.
    static constexpr int kSeekHideSeconds = 4;

    // What the panel shows; changed in place, shown at the next rebuild.
    struct ViewModel {
        int sec = kLeadSeconds;
        std::optional<CloudEpisodeFileInfo> next;
        double left = 50;  // from the video area's left edge
        bool operator==(const ViewModel& other) const;
        std::string toString() const;
    };

    explicit EpisodeAutoPlayAlert(QWidget* parent = nullptr);
    ~EpisodeAutoPlayAlert() override;

    // The video area the panel stands in, in the parent's coordinates; an empty one
    // (picture-in-picture) keeps it hidden.
    void placeIn(const QRect& videoArea);

    bool isShown() const { return m_visible; }
    bool cancelled() const { return m_cancelled; }
    const ViewModel& viewModel() const { return m_vm; }
    QString countdownText() const;
    QWidget* cancelButton() const { return m_cancel; }
    QWidget* playButton() const { return m_play; }
    EpisodeInfoView* info() const { return m_info; }

    // "取消" and "立即播放".
    void cancel();
    void playNow();

    // VideoManagerEventObserver
    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override;
    void onWillPlayVideo(const MediaSource& source, VideoFromType from) override;
    void onNextPlayVideoChange(const std::optional<toolkit::Json>& next) override;
    void onComplete() override;
    // WindowEventObserver
    void onWindowResized(bool isPip, QSize size) override;

private:
    // Runs `then` with the user's settings, at once once they are loaded.
    void withSetting(std::function<void(const VideoUserSetting&)> then);
    void showOrHide(bool visible, int seconds);
    void rebuild();

    bool m_cancelled = false;
    bool m_exposed = false;
    bool m_visible = false;
    ViewModel m_vm;
    QRect m_area;
    std::shared_ptr<VideoUserSetting> m_setting;
    std::string m_shownFid;
    EpisodeInfoView* m_info = nullptr;
    ClampedText* m_countdown;
    QWidget* m_cancel;
    QWidget* m_play;
};

}  // namespace pelk
