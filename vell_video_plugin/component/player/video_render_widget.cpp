/*
 * Places the engine's video view inside a surface that paints the background. Player events,
 * resizes and the first build all run through rebuild, which derives the background, the video
 * rectangle and the video view afresh from the engine's current value. Without a first frame it
 * clears all three, so the accessors match what is on screen.
 */
#include "vell_video_plugin/component/player/video_render_widget.h"

#include <QPainter>
#include <cmath>

#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/core/media_geometry.h"
#include "vell_video_plugin/core/video_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

// Fills itself with the render view's background and carries the video view.
class VideoRenderWidget::Surface : public QWidget {
public:
    explicit Surface(VideoRenderWidget* owner) : m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // With a transparent background nothing is painted, so whatever lies beneath shows
        // through.
        if (m_owner->m_background.alpha() == 0) return;
        QPainter(this).fillRect(rect(), m_owner->m_background);
    }

private:
    VideoRenderWidget* m_owner;
};

namespace {

// Built once and shared by the views that find no provider or no config above them; rebuild holds
// a reference to it, so it must outlive the call.
const ZentaPlayerConfig& defaultRenderConfig() {
    static const ZentaPlayerConfig config({});
    return config;
}

}  // namespace

VideoRenderWidget::VideoRenderWidget(QWidget* parent) : ZentaBaseWidget(parent) {}

VideoRenderWidget::~VideoRenderWidget() = default;

QWidget* VideoRenderWidget::buildContent() {
    m_surface = new Surface(this);
    rebuild();
    return m_surface;
}

void VideoRenderWidget::videoEventListener(const VideoStateEvent& event) {
    const auto& id = event.eventId;
    if (id == "onInit" || id == "onFirstFrame" || id == "onStart" || id == "onStartLoading") rebuild();
}

void VideoRenderWidget::resizeEvent(QResizeEvent* event) {
    ZentaBaseWidget::resizeEvent(event);
    rebuild();
}

void VideoRenderWidget::rebuild() {
    // A resize or player event can come before buildContent has made the surface.
    if (!m_surface) return;
    // The player's engine controller is replaced on every start after a teardown: ask
    // for it on every build.
    auto* engine = controller ? controller->controller() : nullptr;
    const bool hasVideo = engine && engine->value().isFirstFrame;
    if (!hasVideo) {
        m_background = Qt::transparent;
        m_videoRect = {};
        // m_video is a QPointer, so it turns null here and the next rebuild with a frame makes a
        // new view.
        delete m_video;
        m_surface->update();
        return;
    }
    const auto& value = engine->value();
    // The lookup does not subscribe to the provider, so it is repeated here; a new config takes
    // effect at the next rebuild.
    const auto* provider = WidgetConfigProvider::of(this);
    const auto& config = provider && provider->config() ? *provider->config() : defaultRenderConfig();
    m_background = value.fullScreen ? config.fullBgColor : config.color;

    const BoxConstraints constraints{0, static_cast<double>(width()), 0, static_cast<double>(height())};
    const VideoTextureFit fit{value.aspectRatio(), 1.0};
    const auto size = getTxSize(constraints, fit, value.size);
    const auto offset = getTxOffset(constraints, size);
    if (std::isfinite(size.width) && std::isfinite(size.height)) {
        // toRect rounds to whole pixels, so the video can sit a fraction of a pixel off the
        // computed place.
        m_videoRect = QRectF(offset.dx, offset.dy, size.width, size.height).toRect();
    } else {
        // A size of 0×0 gives no ratio: nothing sensible to place.
        m_videoRect = {};
    }

    if (!m_video) {
        m_video = new VideoPlayer(engine, m_surface);
        m_video->show();
    } else {
        // The existing view is kept and handed the current engine, which may differ from the one
        // it was created with.
        m_video->setController(engine);
    }
    m_video->setGeometry(m_videoRect);
    m_surface->update();
}

}  // namespace vell
