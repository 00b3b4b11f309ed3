#pragma once

#include <QWidget>
#include <optional>

#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"

namespace pelk {

class Popover;

// The control bar's next-episode button: plays the next episode of the series or
// folder, and shows a card of it while hovered. Without a next episode it is an empty
// box that nothing can tap.
class PlayNextIcon : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kIconSize = 32;
    static constexpr int kLeftPadding = 12;
    static constexpr std::int64_t kTapThrottleMs = 1000;
    // Where the card stands: its right edge this far right of the button's (negative
    // offset), its bottom edge this far above the button's.
    static constexpr double kCardOffset = -302;
    static constexpr double kCardGap = 84;

    explicit PlayNextIcon(QWidget* parent = nullptr);
    ~PlayNextIcon() override;

    const std::optional<CloudEpisodeFileInfo>& next() const { return m_next; }
    Popover* popover() const { return m_popover; }
    // The tap's work, also for the keyboard-free tests.
    void tap();

    void onNextPlayVideoChange(const std::optional<toolkit::Json>& next) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setNext(std::optional<CloudEpisodeFileInfo> next);
    QWidget* buildCard() const;

    std::optional<CloudEpisodeFileInfo> m_next;
    Popover* m_popover;
};

}  // namespace pelk
