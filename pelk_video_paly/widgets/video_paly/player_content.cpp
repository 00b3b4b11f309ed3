/*
 * Routes the pointer on the picture to playback, window and idle calls, and holds the player's
 * view. The constructor wires the surface, the hover area and the tap recognizer. The hover and
 * tap callbacks test `m_interactive` at each event, so a change takes effect without wiring them
 * again; the surface's own move callback has no such test.
 */
#include "pelk_video_paly/widgets/video_paly/player_content.h"

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/fixed_mouse_region.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/async/task.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/tap_recognizer.h"
#include "vell_video_plugin/component/player/zenta_player.h"

namespace pelk {
namespace {

void sendShortcut(const char* type) {
    bridge4app().event("shortcut", Json{{"c", "function"}, {"d", "shortcut"}, {"shortcut_type", type}});
}

}  // namespace

VideoPlayerContent::VideoPlayerContent(QWidget* parent)
    : QWidget(parent),
      m_surface(new FixedMouseRegion(this)),
      m_hover(new toolkit::HoverArea(this)),
      m_taps(new toolkit::TapRecognizer(this)) {
    m_surface->onHover([](QPointF) { useIdle().onEvent(); });
    m_surface->setMouseCursor(Qt::ArrowCursor);
    m_hover->onEnter([this](QPointF) {
        if (m_interactive) useIdle().onEvent();
    });
    m_hover->onLeave([this] {
        if (m_interactive) useIdle().holdOn();
    });
    m_taps->onTap([this](QPoint) {
        if (m_interactive) handleClick();
    });
    m_taps->onDoubleTap([this](QPoint) {
        if (m_interactive) handleDoubleClick();
    });
    m_taps->onDragStart([this](QPoint, QPoint) {
        if (m_interactive) toolkit::detach(windowService().startDragging());
    });
}

void VideoPlayerContent::setPlayer(vell::ZentaPlayerController* controller) {
    // Keeps the view when the player is the same, so repeated calls cost nothing.
    if (m_playerView && m_playerView->controller() == controller) return;
    // The view sets itself up for the new player with a new config.
    auto config = std::make_shared<const vell::ZentaPlayerConfig>(
        std::vector<vell::ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}});
    // A null controller makes no view, and the surface is handed a null child.
    m_playerView = controller ? new vell::ZentaPlayer(controller, std::move(config)) : nullptr;
    m_surface->setChild(m_playerView);
}

void VideoPlayerContent::setHoverOff(bool hoverOff) {
    m_surface->setMouseCursor(hoverOff ? Qt::BlankCursor : Qt::ArrowCursor);
}

void VideoPlayerContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the surface, so it has to follow the widget's size here.
    m_surface->setGeometry(rect());
}

void VideoPlayerContent::handleClick() {
    auto& manager = videoManager();
    // The click that brought the window to the front must not pause what plays.
    if (windowService().isJustChangeFocus() && manager.isPlaying()) return;
    manager.smartPlay();
    // Asked after `smartPlay`, so the type sent follows what the manager reports then and not the
    // state before the click.
    sendShortcut(manager.isPlaying() ? "play" : "pause");
}

void VideoPlayerContent::handleDoubleClick() {
    toolkit::detach(videoManager().handleFullScreen(true));
    // Sent at once, without waiting for the full screen task to finish.
    sendShortcut("fullscreen");
}

}  // namespace pelk
