/*
 * Mirrors the player's state and error from the controller's store into a black layer.
 * onRegisterEvent() connects m_model, whose callback runs onRebuild(), and that sets visibility,
 * input and text from the latest model. A press on the refresh button only raises "retryClick";
 * the retry itself is left to whoever handles the notification.
 */
#include "vell_video_plugin/component/overlays/vell_error_widget.h"

#include <QVBoxLayout>

#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

QWidget* VELLErrorWidget::buildContent() {
    m_layer = new QWidget();
    m_layer->setAttribute(Qt::WA_StyledBackground);
    m_layer->setStyleSheet("background: #000000;");
    auto* column = new QVBoxLayout(m_layer);
    column->addStretch();
    m_refresh = new KitIconButton("assets/images/refresh.svg", 32, m_layer);
    m_refresh->onTap = [this] { raiseClickNotification(this, {"retryClick"}); };
    column->addWidget(m_refresh, 0, Qt::AlignHCenter);
    m_message = new QLabel(m_layer);
    // Plain text keeps QLabel from guessing that a message is rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet("color: white; font-size: 12px;");
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    column->addStretch();
    return m_layer;
}

void VELLErrorWidget::onRegisterEvent() {
    if (!controller) return;
    m_model.connect(
        controller->store(),
        [](const PlayerStoreState& s) {
            return Model{s.playerState, s.errorInfo};
        },
        [this](const Model&) { onRebuild(); });
}

bool VELLErrorWidget::showsError() const {
    // The model is not read until the connector has built once, so without a controller this stays
    // false.
    return m_model.buildCount() > 0 && m_model.viewModel().state == PlayerState::error;
}

void VELLErrorWidget::onRebuild() {
    const bool shown = showsError();
    // Without an error the view lets every press through to the chrome beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (!m_layer) return;
    m_layer->setVisible(shown && !isHidden);
    if (!shown) return;
    const auto& error = m_model.viewModel().error;
    // Only vps errors get a suffix: an extra of 403 appends "(403)", and a missing extra appends
    // "()".
    QString text = QStringLiteral("播放出错，刷新重试");
    if (error && error->type == ErrorType::vps)
        text += "(" + (error->extra ? QString::number(*error->extra) : QString()) + ")";
    m_message->setText(text);
}

}  // namespace vell
