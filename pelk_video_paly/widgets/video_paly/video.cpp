#include "pelk_video_paly/widgets/video_paly/video.h"

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/widgets/open_player_report.h"
#include "pelk_video_paly/widgets/page_background.h"

namespace pelk {

Video::Video(QWidget* parent) : QWidget(parent) {
    fillPageBackground(this, Qt::black);
    toolkit::detach(init(electronChannel().mediaSource().playerId));
}

toolkit::Task<void> Video::init(std::string playerId) {
    store().dispatch(UpdateVideoPlayerInfoAction{.playerId = playerId});
    toskReport().initialization();
    co_await ElectronChannel::updateUserInfo();
    reportOpenPlayerSuccess();
}

}  // namespace pelk
