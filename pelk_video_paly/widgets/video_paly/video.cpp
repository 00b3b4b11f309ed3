#include "pelk_video_paly/widgets/video_paly/video.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/widgets/open_player_report.h"
#include "pelk_video_paly/widgets/page_background.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {

Video::Video(QWidget* parent) : QWidget(parent) {
    fillPageBackground(this, Qt::black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    videoManager().addObserver(this);
    toolkit::detach(init(electronChannel().mediaSource().playerId));
}

Video::~Video() {
    videoManager().removeObserver(this);
}

toolkit::Task<void> Video::init(std::string playerId) {
    store().dispatch(UpdateVideoPlayerInfoAction{.playerId = playerId});
    toskReport().initialization();
    co_await ElectronChannel::updateUserInfo();
    reportOpenPlayerSuccess();
}

void Video::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_playerRequested) return;
    m_playerRequested = true;
    toolkit::detach(startupStep(playbackHooks().createPlayer()));
}

void Video::keyPressEvent(QKeyEvent* event) {
    if (!m_shortcutKeys.route(event)) QWidget::keyPressEvent(event);
}

void Video::keyReleaseEvent(QKeyEvent* event) {
    if (!m_shortcutKeys.route(event)) QWidget::keyReleaseEvent(event);
}

void Video::onPlayerCreate(VideoManager& manager) {
    const auto player = manager.vellPlayer();
    if (!player) return;
    // A new config on every build: the view sets itself up again for the new player.
    auto config = std::make_shared<const vell::ZentaPlayerConfig>(
        std::vector<vell::ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}});
    delete m_playerView;
    m_playerView = new vell::ZentaPlayer(player.get(), std::move(config), this);
    layout()->addWidget(m_playerView);
    m_playerView->show();
}

}  // namespace pelk
