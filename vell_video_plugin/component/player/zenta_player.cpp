/*
 * Ties one on-screen view to a player that several views may share. The constructor attaches the
 * view under its own number and watches the player's events; an onAttach event carrying another
 * number marks this view as reset, and one carrying its own number brings it back. buildContent
 * reads that mark and keeps either the provider with the kit views or the replacement view, never
 * both. It also runs on shell state changes and on a new config.
 */
#include "vell_video_plugin/component/player/zenta_player.h"

#include <atomic>

#include "toolkit/async/event_loop.h"
#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/component/player/zenta_video_widget.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// Numbers start at 1 and rise by one, so views created in turn get 1, 2, 3 and can tell their own
// onAttach event from another's.
int nextPlayerViewHash() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}

}  // namespace

// The controller must not be null, as it is used without a check. Members initialise in
// declaration order, so m_config is filled before the event handler reads it; the parameter has
// been moved from by then.
ZentaPlayer::ZentaPlayer(ZentaPlayerController* controller, std::shared_ptr<const ZentaPlayerConfig> config,
                         QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_config(std::move(config)),
      m_engine(controller->controller()),
      m_eventHandler(std::make_unique<EventHandler>(controller, m_config)),
      m_hashCode(nextPlayerViewHash()) {
    controller->store().dispatch(InitAction{controller->videoSource(), nullptr});
    controller->attachController(m_hashCode);
    m_observerId = controller->addVideoObserver([this](const VideoStateEvent& e) { onVideoStateEvent(e); });
    m_shellState.connect(
        controller->store(), [](const PlayerStoreState& s) { return s.shellState; },
        [this](const ShellState&) { buildContent(); });
}

ZentaPlayer::~ZentaPlayer() {
    *m_alive = false;
    // Store and observer callbacks go first, so that nothing detachController raises can reach a
    // view that is being destroyed.
    m_shellState.disconnect();
    if (m_controller) {
        if (m_observerId) m_controller->removeVideoObserver(*m_observerId);
        m_controller->detachController(m_hashCode);
    }
    m_eventHandler->unregisterEvent();
}

void ZentaPlayer::setConfig(std::shared_ptr<const ZentaPlayerConfig> config) {
    if (config == m_config) return;
    m_config = std::move(config);
    if (m_controller) m_controller->store().dispatch(InitAction{m_controller->videoSource(), nullptr});
    buildContent();
}

bool ZentaPlayer::handleNotification(const ClickNotification& notification) {
    return m_eventHandler->handleNotification(notification);
}

bool ZentaPlayer::hasPlayedAndLives() const {
    return m_engine && m_engine->value().isPlayed && !m_engine->value().disposed;
}

void ZentaPlayer::resetWidget() {
    if (hasPlayedAndLives()) m_isReset = true;
}

void ZentaPlayer::onVideoStateEvent(const VideoStateEvent& event) {
    if (event.eventId == "onDestroy") {
        m_isReset = false;
        return;
    }
    if (event.eventId != "onAttach" || !event.data) return;
    // An event without an integer hashCode is ignored.
    if (const auto hash = event.data->integer("hashCode")) onAttachController(static_cast<int>(*hash));
}

void ZentaPlayer::onAttachController(int hashCode) {
    if (hashCode != m_hashCode) {
        resetWidget();
        return;
    }
    // Once the view that took over is gone: wait for the end of the current turn, so
    // that its teardown is complete before this view renders again.
    toolkit::post([this, alive = m_alive] {
        // The task may run after the view is gone. The shared flag is therefore read before any
        // member, and the captured copy keeps it alive.
        if (!*alive || !hasPlayedAndLives()) return;
        m_isReset = false;
        buildContent();
    });
}

void ZentaPlayer::buildContent() {
    if (!m_controller) return;
    if (m_isReset) {
        // The video widget is a child of the provider and goes with it; both QPointers turn null,
        // which makes the later normal build start afresh.
        delete m_provider;
        if (!m_replacement && m_config && m_config->replacementWidget) {
            m_replacement = m_config->replacementWidget(this);
            if (m_replacement) m_replacement->show();
        }
        // New children get no geometry from a past resize, so the handler is called by hand. It
        // ignores its argument, which is why null will do.
        resizeEvent(nullptr);
        return;
    }
    delete m_replacement;
    // A disposed engine player was torn down; the controller made a new one for its
    // next start.
    if (!m_engine || m_engine->isDisposed()) m_engine = m_controller->controller();
    // Points into m_config, which must stay alive while the pointer is read; the video widget
    // compares this address to detect another layout.
    const auto* layout = m_config ? &m_config->layout : nullptr;
    if (!m_provider) {
        m_provider = new WidgetConfigProvider(m_config, m_controller, this);
        m_videoWidget = new ZentaVideoWidget(layout, m_controller, m_provider);
        m_provider->show();
    } else {
        // The provider is updated first, so views built or resolved below it already find the new
        // config.
        m_provider->update(m_config, m_controller);
        m_videoWidget->update(layout, m_controller);
    }
    resizeEvent(nullptr);
}

void ZentaPlayer::resizeEvent(QResizeEvent*) {
    if (m_provider) m_provider->setGeometry(rect());
    if (m_replacement) m_replacement->setGeometry(rect());
}

}  // namespace vell
