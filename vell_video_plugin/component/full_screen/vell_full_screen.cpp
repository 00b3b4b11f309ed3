#include "vell_video_plugin/component/full_screen/vell_full_screen.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "toolkit/async/event_loop.h"
#include "vell_video_plugin/component/kit_ui/kit_toast.h"
#include "vell_video_plugin/component/overlays/zenta_lock_widget.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

VELLFullScreen::VELLFullScreen(ZentaPlayerController* controller, std::vector<ZentaPlayerWidgetConfig> layout,
                               QWidget* parent)
    : QWidget(parent), m_controller(controller), m_nodes(std::move(layout)) {
    // Full-screen video sits on black wherever the picture does not reach.
    setAutoFillBackground(true);
    auto colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    for (auto& node : m_nodes) {
        ZentaPlayerWidgetConfig::initWidget(node, this, controller);
        if (controller) resolveWidgetTree(node.baseWidget, controller);
    }
}

void VELLFullScreen::leave() {
    if (m_leaving) return;
    m_leaving = true;
    // Closed once the current event is done: the close may come from within a view of
    // the page.
    QPointer<QWidget> page = window();
    if (page && page != this)
        toolkit::post([page] {
            if (page) page->close();
        });
}

void VELLFullScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    auto* page = window();
    if (page == m_watchedWindow || page == this) return;
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = page;
    page->installEventFilter(this);
}

bool VELLFullScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watchedWindow) return false;
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (!escape && event->type() != QEvent::Close) return false;
    // The desktop's back action is Esc or closing the page; a locked screen refuses it.
    std::vector<ZentaBaseWidget*> roots;
    for (const auto& node : m_nodes) roots.push_back(node.baseWidget);
    const auto* lock = dynamic_cast<ZentaLockWidget*>(findKitView(roots, "widgetLock"));
    if (!m_leaving && lock && lock->locked()) {
        showKitToast(this, QStringLiteral("工具栏已上锁"));
        event->ignore();
        return true;
    }
    if (m_leaving) return false;
    // Leaving goes through the player, whose brightness keeper puts the brightness back
    // and closes the page; a tree without one closes it here.
    if (m_controller && m_controller->controller()) m_controller->controller()->exitFullScreen();
    if (!m_leaving) leave();
    event->ignore();
    return true;
}

void VELLFullScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& node : m_nodes) node.baseWidget->setGeometry(rect());
}

}  // namespace vell
