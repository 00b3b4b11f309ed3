#include "pelk_video_paly/widgets/audio_player/audio_player.h"

#include <stdexcept>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/widgets/open_player_report.h"
#include "pelk_video_paly/widgets/page_background.h"
#include "toolkit/core/singletons.h"

namespace pelk {

AudioPlayer::AudioPlayer(QWidget* parent) : QWidget(parent) {
    fillPageBackground(this, Qt::white);

    const auto& media = electronChannel().mediaSource();
    store().dispatch(UpdateAudioPlayerInfoAction{.playerId = media.playerId,
                                                 .requestPlaylist = media.audioMode == "normal",
                                                 .audioMode = media.audioMode});
    toskReport().initialization();
    // The shell's answers come later; the reports below do not wait for them.
    toolkit::detach(startupStep(startPlayer()));
    bridge4app().exposure("audioplayer", Json::object());
    reportOpenPlayerSuccess();
}

AudioPlayer::~AudioPlayer() {
    if (toolkit::Singleton<KestelController>::exists()) toolkit::detach(kestelController().destroy());
}

toolkit::Task<void> AudioPlayer::startPlayer() {
    co_await ElectronChannel::updateUserInfo();
    co_await ElectronChannel::getCookies(true);
    const auto player = co_await audioManager().createAudio(electronChannel().mediaSource());
    // Nothing shows in the audio window when its file cannot be had: it could never play.
    if (!player) throw std::runtime_error("the audio file could not be loaded");
    audioManager().observer();
    startup().playerReady();
}

}  // namespace pelk
