/*
 * Hosts the engine's texture view for one controller and follows its texture id. A listener on the
 * controller's value compares the id with the one shown, and a difference makes rebuild() replace
 * the view. Resizing keeps the view over the whole widget.
 */
#include "vell_video_plugin/core/video_player.h"

#include "vell_video_plugin/core/video_player_controller.h"

namespace vell {

VideoPlayer::VideoPlayer(VideoPlayerController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    m_textureId = m_controller ? m_controller->textureId() : std::nullopt;
    if (m_controller && !m_controller->isDisposed()) listen();
    rebuild();
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setController(VideoPlayerController* controller) {
    if (controller == m_controller || !controller || controller->isDisposed()) return;
    m_listener.cancel();
    m_controller = controller;
    listen();
    // Two controllers can both have no texture yet, or share an id; the view is then kept.
    if (m_textureId != m_controller->textureId()) {
        m_textureId = m_controller->textureId();
        rebuild();
    }
}

void VideoPlayer::listen() {
    m_listener = m_controller->addListener([this] { onValueChanged(); });
}

void VideoPlayer::onValueChanged() {
    // The texture id arrives with the create answer; the value changes right after.
    if (!m_controller || m_controller->textureId() == m_textureId) return;
    m_textureId = m_controller->textureId();
    rebuild();
}

// The pointer is cleared before the early return because resizeEvent and textureView() use it as
// the sign that a view exists.
void VideoPlayer::rebuild() {
    delete m_view;
    m_view = nullptr;
    if (!m_textureId) return;
    m_view = VideoPlayerPlatform::instance().buildView(*m_textureId, this);
    m_view->setGeometry(rect());
    m_view->show();
}

void VideoPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view) m_view->setGeometry(rect());
}

}  // namespace vell
