#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/core/video_player.h"

namespace vell {

class VideoPlayerController;

// The kit view that puts the engine's video on screen: nothing until the player's
// first frame, then the video contain-fitted and centred on the config's background.
class VideoRenderWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    explicit VideoRenderWidget(QWidget* parent = nullptr);
    ~VideoRenderWidget() override;

    bool needVideoEvent() const override { return true; }

    // What the last build drew: the background (transparent without video) and where
    // the video sits; no video view before the first frame.
    QColor background() const { return m_background; }
    QRect videoRect() const { return m_videoRect; }
    VideoPlayer* videoView() const { return m_video; }

protected:
    QWidget* buildContent() override;
    void videoEventListener(const VideoStateEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface;
    void rebuild();

    QPointer<Surface> m_surface;
    QPointer<VideoPlayer> m_video;
    QColor m_background = Qt::transparent;
    QRect m_videoRect;
};

}  // namespace vell
