/*
 * Puts the danmaku layer and the settings wrapper into widgets that size their child by hand to
 * fill them. The page gives its layer no hooks, so it takes data whenever an event brings some,
 * and it subscribes at once. Hiding the page calls deactivate, which pauses a running subscription
 * or schedules the resume of a paused one.
 */
#include "vell_video_plugin/component/barrage/barrage_page.h"

#include "vell_video_plugin/component/barrage/barrage_layer.h"

namespace vell {

BarragePage::BarragePage(std::shared_ptr<BarrageController> controller, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layer = new BarrageLayer(std::move(controller), {}, this);
    m_layer->subscribe();
}

// The layer is a child widget and still exists here, since QWidget deletes its children later.
BarragePage::~BarragePage() {
    m_resume.cancel();
    m_layer->cancelSubscription();
}

// Cancelled first, so a resume scheduled under the old controller cannot fire under the new one.
void BarragePage::setController(std::shared_ptr<BarrageController> controller) {
    m_resume.cancel();
    m_layer->setController(std::move(controller));
}

void BarragePage::deactivate() {
    if (!m_layer->isSubscriptionPaused()) {
        m_layer->pauseSubscription();
        return;
    }
    m_resume = toolkit::Timer::singleShot(500, this, [this] { m_layer->resumeSubscription(); });
}

void BarragePage::resizeEvent(QResizeEvent*) {
    m_layer->setGeometry(rect());
}

void BarragePage::hideEvent(QHideEvent*) {
    deactivate();
}

InnerBarrageWidget::InnerBarrageWidget(std::shared_ptr<BarrageController> controller, QWidget* parent)
    : QWidget(parent), m_page(new BarragePage(std::move(controller), this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InnerBarrageWidget::resizeEvent(QResizeEvent*) {
    m_page->setGeometry(rect());
}

BarrageSettingWrapper::BarrageSettingWrapper(std::shared_ptr<BarrageController> controller, QWidget* parent)
    : QWidget(parent), m_controller(std::move(controller)) {
    QWidget::setVisible(false);
}

// The flag keeps what was asked for, since Qt's own isVisible also depends on the parents.
void BarrageSettingWrapper::setPanelVisible(bool visible) {
    m_visible = visible;
    QWidget::setVisible(visible);
}

BarrageSettingPanel::BarrageSettingPanel(std::shared_ptr<BarrageController> controller, QWidget* parent)
    : QWidget(parent), m_wrapper(new BarrageSettingWrapper(std::move(controller), this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarrageSettingPanel::resizeEvent(QResizeEvent*) {
    m_wrapper->setGeometry(rect());
}

}  // namespace vell
