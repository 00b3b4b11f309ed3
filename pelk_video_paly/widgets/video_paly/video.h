#pragma once

#include <QWidget>
#include <string>

#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/widgets/video_paly/shortcut_keys.h"
#include "toolkit/async/task.h"

namespace vell {
class ZentaPlayer;
}

namespace pelk {

// The video window: runs the window's start steps, starts playback when first shown
// and shows the player's picture once a player exists (a black page before).
class Video : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    explicit Video(QWidget* parent = nullptr);
    ~Video() override;

    void onPlayerCreate(VideoManager& manager) override;
    // None until a player has been created.
    vell::ZentaPlayer* playerView() const { return m_playerView; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] static toolkit::Task<void> init(std::string playerId);

    bool m_playerRequested = false;
    ShortcutKeyRouter m_shortcutKeys{this};
    // A child of this view.
    vell::ZentaPlayer* m_playerView = nullptr;
};

}  // namespace pelk
