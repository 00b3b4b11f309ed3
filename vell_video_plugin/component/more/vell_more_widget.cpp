/*
 * Runs a half-width menu whose open state is isHidden and whose look is a fade. A "showMore" event
 * on the controller's bus reaches showMenu(), which makes the view visible and tells superWidget
 * so that it can clear the tool bars away; closeMenu() undoes both. onRebuild() turns isHidden
 * into a target for m_fade, and each value of the fade calls onRebuild() again to put the new
 * opacity on the area.
 */
#include "vell_video_plugin/component/more/vell_more_widget.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "vell_video_plugin/component/foundation/page_route.h"
#include "vell_video_plugin/component/more/plugin_page.h"
#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// The panel takes half the width it is given, at the right edge.
class MenuArea : public QWidget {
public:
    QWidget* panel = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        // The left edge is computed by subtraction so that an odd width still ends flush right: at
        // 801 the panel starts at 401 and is 400 wide.
        if (panel) panel->setGeometry(width() - width() / 2, 0, width() / 2, height());
    }
};

}  // namespace

VELLMoreWidget::VELLMoreWidget() {
    // Closed until asked for.
    isHidden = true;
    m_showMore = makeVideoEventCallback([this](const std::any&) { showMenu(); });
    m_fade.onValue([this](double) { onRebuild(); });
}

VELLMoreWidget::~VELLMoreWidget() {
    // The callback captures this, so it must leave the bus before the widget dies. A controller
    // that died first has already cleared m_registeredOn.
    removeHandler();
}

void VELLMoreWidget::removeHandler() {
    if (m_registeredOn) m_registeredOn->eventManger().removeEvent("showMore", m_showMore);
}

void VELLMoreWidget::onRegisterEvent() {
    // Dropping the old registration first keeps a repeated call, or a change of controller, from
    // leaving a second one behind.
    removeHandler();
    m_registeredOn = controller;
    if (controller) controller->eventManger().registerEvent("showMore", m_showMore);
}

QWidget* VELLMoreWidget::buildContent() {
    auto* area = new MenuArea();
    m_area = area;
    m_panel = new QWidget(area);
    m_panel->setObjectName("kitMorePanel");
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(
        "#kitMorePanel { background: rgba(255, 255, 255, 51); }"
        "QPushButton { color: white; font-size: 14px; background: transparent; border: none;"
        " padding: 8px; }");
    area->panel = m_panel;
    auto* column = new QVBoxLayout(m_panel);
    column->addStretch();
    const auto add = [&](const char* label, std::function<void()> action) {
        auto* button = new QPushButton(QString::fromUtf8(label), m_panel);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("kitGestureOpaque", true);
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
            if (action) action();
        });
        column->addWidget(button);
    };
    add("分享", {});
    add("gif录制", {});
    add("截图分享", {});
    add("隐藏", [this] { closeMenu(); });
    add("续播视频", [this] { continueInPluginPage(); });
    add("退出", [this] {
        // window() is the top-level ancestor, so this closes the whole window around the player,
        // not just the menu.
        if (auto* page = window()) page->close();
    });
    column->addStretch();
    auto* effect = new QGraphicsOpacityEffect(area);
    // Starts fully transparent, in line with isHidden being true from the constructor.
    effect->setOpacity(0.0);
    area->setGraphicsEffect(effect);
    return area;
}

QPushButton* VELLMoreWidget::entry(const QString& label) const {
    if (!m_panel) return nullptr;
    // Matches the whole label and returns the first hit; before buildContent() has run there is no
    // panel and the answer is null.
    for (auto* button : m_panel->findChildren<QPushButton*>())
        if (button->text() == label) return button;
    return nullptr;
}

void VELLMoreWidget::showMenu() {
    setInternalVisible(true);
    if (superWidget) superWidget->subWidgetWillShow(this, {"widgetToolPanelWidget"});
}

void VELLMoreWidget::closeMenu() {
    setInternalVisible(false);
    if (superWidget) superWidget->subWidgetWillHidden(this, {"widgetToolPanelWidget"});
}

void VELLMoreWidget::continueInPluginPage() {
    // Closing first leaves this page with its bars restored beneath the new one. The new page gets
    // the same controller, and a null config if no provider is found.
    closeMenu();
    const auto* provider = WidgetConfigProvider::of(this);
    pushPage(new PluginPage(controller, provider ? provider->config() : nullptr));
}

void VELLMoreWidget::onRebuild() {
    if (!m_area) return;
    // Always built: it fades in and out, and takes no input while faded out.
    m_area->setVisible(true);
    const double target = isHidden ? 0.0 : 1.0;
    // This runs for each value of the fade, so an animation already heading for the target must
    // not be started again.
    if (m_fade.target() != target) m_fade.animateTo(target);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_area->graphicsEffect()))
        effect->setOpacity(m_fade.value());
    // Input follows isHidden, not the opacity, so a closing menu stops taking presses while it is
    // still fading.
    setAttribute(Qt::WA_TransparentForMouseEvents, isHidden);
}

}  // namespace vell
