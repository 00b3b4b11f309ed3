/*
 * Shows a number that a host changes through a controller. setCounter runs the callbacks, the
 * view's callback calls relayout, and onRebuild copies the counter into the label.
 */
#include "vell_video_plugin/component/bars/custom_timer.h"

namespace vell {

void TimerController::setCounter(int counter) {
    // Stored before the callbacks run, so they read the new number.
    m_counter = counter;
    for (const auto& callback : m_callbacks)
        if (callback) callback();
}

CustomTimer::CustomTimer() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget* CustomTimer::buildContent() {
    m_text = new QLabel();
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet("color: white; font-size: 14px;");
    return m_text;
}

void CustomTimer::onRegisterEvent() {
    auto timer = std::dynamic_pointer_cast<TimerController>(subController());
    // Seeing the same controller again must not add a second callback.
    if (!timer || timer == m_timer) return;
    m_timer = std::move(timer);
    // The controller may outlive the view: a late tick finds it gone and does nothing.
    m_timer->addTimerCallback([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock()) relayout();
    });
}

void CustomTimer::onRebuild() {
    if (!m_text) return;
    m_text->setVisible(m_timer && !isHidden);
    if (m_timer) m_text->setText(QString::number(m_timer->counter()));
}

}  // namespace vell
