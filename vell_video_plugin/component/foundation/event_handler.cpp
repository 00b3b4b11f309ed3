/*
 * Answers the player view's requests to retry playback or go full screen. A control's click climbs
 * the parent widgets to the nearest listener, while the player's event bus can ask for full screen
 * directly. enterFullScreen is one long coroutine: it hides the system bar, turns the screen to
 * suit the video, shows a page through the replaceable route, waits for it to close, then brings
 * the bar back and undoes a turn it made. The player can vanish during a wait, so it is held in a
 * QPointer and tested again.
 */
#include "vell_video_plugin/component/foundation/event_handler.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "toolkit/async/completer.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/component/full_screen/vell_full_screen.h"
#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/core/kit_log.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

toolkit::Task<void> showUntilClosed(QWidget* page) {
    toolkit::Completer<void> closed;
    // Closing has to delete the page, because its destroyed signal is what ends the wait below; a
    // page that was only hidden would leave the caller suspended.
    page->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(page, &QObject::destroyed, [closed]() mutable { closed.complete(); });
    page->showFullScreen();
    auto done = closed.future();
    co_await std::move(done);
}

FullScreenRoute& route() {
    static FullScreenRoute value = showUntilClosed;
    return value;
}

// A plain page that the kit's full-screen view fills; with the player view's config,
// its full-screen layout under a provider of that config.
QWidget* fullScreenPage(ZentaPlayerController* controller,
                        const std::shared_ptr<const ZentaPlayerConfig>& config) {
    auto* page = new QWidget();
    page->setObjectName(kVideoFullScreenRoute);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!config) {
        layout->addWidget(new VELLFullScreen(controller));
        return page;
    }
    auto* provider = new WidgetConfigProvider(config, controller);
    new VELLFullScreen(controller, config->fullScreenLayout, provider);
    layout->addWidget(provider);
    return page;
}

bool screenIsPortrait() {
    const auto* screen = QGuiApplication::primaryScreen();
    return screen && screen->size().height() > screen->size().width();
}

toolkit::Task<void> retryPlayback(QPointer<ZentaPlayerController> controller) {
    auto* player = controller ? controller->controller() : nullptr;
    if (!player) co_return;
    co_await player->initialize();
    // The player may have been replaced or deleted during initialize(), so play() runs only if the
    // controller still holds the one that was initialised.
    if (controller && controller->controller() == player) co_await player->play();
}

}  // namespace

bool raiseClickNotification(const QWidget* from, const ClickNotification& notification) {
    // The search starts at the parent, so a widget never receives a notification it raised itself.
    for (auto* above = from ? from->parentWidget() : nullptr; above; above = above->parentWidget())
        if (auto* page = dynamic_cast<ClickNotificationListener*>(above))
            return page->handleNotification(notification);
    return false;
}

void setFullScreenRoute(FullScreenRoute value) {
    // An empty function puts the default back, so route() never holds one that cannot be called.
    route() = value ? std::move(value) : showUntilClosed;
}

EventHandler::EventHandler(ZentaPlayerController* controller, std::shared_ptr<const ZentaPlayerConfig> config)
    : m_controller(controller), m_config(std::move(config)) {
    // The callback is kept in a member because the bus removes by registration object. It captures
    // this, so it must leave the bus before the handler dies.
    m_enterFullScreen =
        makeVideoEventCallback([this](const std::any&) { toolkit::detach(enterFullScreen()); });
    if (m_controller) m_controller->eventManger().registerEvent("enterFullScreen", m_enterFullScreen);
}

EventHandler::~EventHandler() {
    unregisterEvent();
}

void EventHandler::unregisterEvent() {
    if (m_controller) m_controller->eventManger().removeEvent("enterFullScreen", m_enterFullScreen);
}

// Full screen is detached because its task lasts until the page closes, while this call has to
// return at once.
bool EventHandler::handleNotification(const ClickNotification& notification) {
    if (notification.type == "retryClick")
        retry();
    else if (notification.type == "enterFullClick")
        toolkit::detach(enterFullScreen());
    return true;
}

void EventHandler::retry() {
    if (!m_controller || !m_controller->controller()) return;
    const auto& error = m_controller->store().state().errorInfo;
    // A parse failure is retried by the parse client, which this app never has.
    if (error && error->type == ErrorType::vps) return;
    auto* player = m_controller->controller();
    player->setValue(player->value());
    // The state turns to asyncPreparing before the detached retry starts, so store readers see the
    // preparation first.
    m_controller->store().dispatch(PlayerStateAction{PlayerState::asyncPreparing, std::nullopt});
    toolkit::detach(retryPlayback(m_controller));
}

toolkit::Task<void> EventHandler::enterFullScreen() {
    const QPointer<ZentaPlayerController> controller = m_controller;
    if (!controller || !controller->controller()) co_return;
    auto& platform = VideoPlayerPlatform::instance();
    co_await platform.setSystemBar(false);
    if (!controller) co_return;
    const auto size = controller->controller()->value().size;
    bool changed = false;
    // A square video or one of unknown size counts as landscape. For example, 1920x1080 on a
    // portrait screen turns it to landscape, 1080x1920 on a landscape screen turns it to portrait,
    // and 1920x1080 on a landscape screen leaves changed false.
    if (!size || size->width >= size->height) {
        if (!size || screenIsPortrait()) {
            co_await controller->controller()->setOrientationLandscape();
            changed = true;
        }
    } else if (!screenIsPortrait()) {
        co_await controller->controller()->setOrientationPortrait();
        changed = true;
    }
    if (!controller) co_return;
    QWidget* page = fullScreenPage(controller, m_config);
    auto closed = route()(page);
    co_await std::move(closed);
    if (!controller) co_return;
    controller->controller()->sendEvent({"onFullScreenHide", std::nullopt});
    qCDebug(lcKitView) << "full exitFullScreen  change" << changed;
    co_await platform.setSystemBar(true);
    // The turn back is the opposite of the turn made on entry, chosen from the size read before
    // the page opened, so a size that changes meanwhile cannot alter it.
    if (changed && controller) {
        if (!size || size->width >= size->height) {
            qCDebug(lcKitView) << "full exitFullScreen  setOrientationPortrait" << changed;
            co_await controller->controller()->setOrientationPortrait();
        } else {
            qCDebug(lcKitView) << "full exitFullScreen  setOrientationLandscape" << changed;
            co_await controller->controller()->setOrientationLandscape();
        }
    }
    qCDebug(lcKitView) << "RouteAware after ori" << toolkit::Clock::nowMs();
}

}  // namespace vell
