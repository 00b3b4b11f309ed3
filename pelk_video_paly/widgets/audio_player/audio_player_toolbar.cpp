/*
 * Lets the user step through the play list and toggle play in the audio window. Each build copies
 * the current index and the two end flags from the AudioVM; the click handlers read these copies
 * later, so a click acts on the state of the last build. Steps are reported to the shell first and
 * then handed to the audio manager, which also gets the play clicks. The buttons change no play
 * state here: the icon changes with the next build.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_toolbar.h"

#include <QHBoxLayout>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_hover_icon.h"
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"

namespace pelk {

namespace {

const QString kPrevious = QStringLiteral("assets/images/audio_player/audio_play_prve.svg");
const QString kNext = QStringLiteral("assets/images/audio_player/audio_play_next.svg");
const QString kPlay = QStringLiteral("assets/images/audio_player/audio_play_play.svg");
const QString kPause = QStringLiteral("assets/images/audio_player/audio_play_pause.svg");

constexpr QSize kSmallBox{20, 20};
constexpr QSize kPlayBox{36, 36};

}  // namespace

AudioPlayerToolbar::AudioPlayerToolbar(QWidget* parent)
    : QWidget(parent),
      m_previous(new AudioPlayerHoverIcon(
          kPrevious, {kSmallBox, kSmallBox, std::nullopt}, [this] { previous(); }, false, this)),
      m_play(new AudioPlayerHoverIcon(
          kPlay, {kPlayBox, kPlayBox, QColor(0xF4, 0xF5, 0xF7)}, [] { audioManager().smartPlay(); }, false,
          this)),
      m_next(new AudioPlayerHoverIcon(
          kNext, {kSmallBox, kSmallBox, std::nullopt}, [this] { next(); }, false, this)) {
    setFixedSize(104, 40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Three buttons spread over the box, as a row whose space goes between them.
    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    // With buttons of 20, 36 and 20 px in the 104 px box, 28 px remain, 14 for each stretch.
    row->addStretch();
    row->addWidget(m_play, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_next, 0, Qt::AlignVCenter);
}

void AudioPlayerToolbar::build(const AudioVM& vm) {
    m_idx = vm.audio.idx;
    m_isPrev = vm.audio.isPrev;
    m_isNext = vm.audio.isNext;
    // A set flag means there is no step in that direction, so it disables the button.
    m_previous->setDisabled(m_isPrev);
    m_next->setDisabled(m_isNext);
    m_play->setIcon(vm.playing ? kPause : kPlay);
}

void AudioPlayerToolbar::previous() {
    // The same flag is tested again here, so a call that does not come through the enabled button
    // cannot ask for an index before the current one.
    if (m_isPrev) return;
    bridge4app().click("audio_previous", Json{{"c", "function"}, {"d", "previous"}});
    audioManager().handleToggleDataSource(m_idx - 1);
}

void AudioPlayerToolbar::next() {
    if (m_isNext) return;
    bridge4app().click("audio_next", Json{{"c", "function"}, {"d", "next"}});
    audioManager().handleToggleDataSource(m_idx + 1);
}

}  // namespace pelk
