#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/async/subscription.h"
#include "vell_video_plugin/api/video_player_platform.h"

namespace vell {

class VideoPlayerController;

// Shows the texture of one player: an empty box until the engine has named the
// player's texture, then the engine's texture view over the whole area.
class VideoPlayer : public QWidget {
    Q_OBJECT
public:
    explicit VideoPlayer(VideoPlayerController* controller, QWidget* parent = nullptr);
    ~VideoPlayer() override;

    // Shows another player; a disposed one keeps the old listener and texture.
    void setController(VideoPlayerController* controller);
    VideoPlayerController* controller() const { return m_controller; }
    TextureId textureId() const { return m_textureId; }
    // The texture view shown, or none while the box is empty.
    QWidget* textureView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void listen();
    void onValueChanged();
    void rebuild();

    QPointer<VideoPlayerController> m_controller;
    TextureId m_textureId;
    toolkit::Subscription m_listener;
    QWidget* m_view = nullptr;
};

}  // namespace vell
