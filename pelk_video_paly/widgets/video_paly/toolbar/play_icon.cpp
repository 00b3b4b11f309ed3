/*
 * Shows a play or pause button that mirrors the store's isPlaying flag. A tap only calls the video
 * manager; the icon changes once the store reports the new state, so the two cannot drift apart
 * after a tap that has no effect.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/play_icon.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

PlayIcon::PlayIcon(QWidget* parent) : QWidget(parent) {
    setFixedSize(kIconSize, kIconSize);
    setCursor(Qt::PointingHandCursor);
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([](QPoint) { videoManager().smartPlay(); });
    m_vm.connect(
        store(), [](const AppState& state) { return state.video.isPlaying; },
        [this](const bool& playing) {
            // An unchanged flag needs no repaint; the first paint already uses m_playing = false,
            // the play icon.
            if (playing == m_playing) return;
            m_playing = playing;
            update();
        },
        toolkit::Rebuild::always);
}

// While playing, the icon offers pause, the action a tap asks for.
QString PlayIcon::icon() const {
    return m_playing ? assetResource("assets/images/video_player/video_paly_pause.svg")
                     : assetResource("assets/images/video_player/video_paly.svg");
}

void PlayIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    toolkit::IconCache::instance().paint(painter, rect(), icon(), QColor(Qt::white));
}

}  // namespace pelk
