/*
 * Lays out the audio window and starts its player asynchronously. The constructor builds the
 * widgets, puts the launch media into the store and connects a view model, whose updates go
 * through build to the child widgets. Meanwhile startPlayer waits for the shell's answers, has the
 * audio manager create a player and hands it to setPlayer, which mounts the engine's view and
 * builds again. Until then the view model is made with a null player, so the widgets are built
 * without one. The store and the player pointer together are the state that each build reads.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <stdexcept>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_header.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_slider.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_song_list.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_speed.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_title.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_toolbar.h"
#include "pelk_video_paly/widgets/audio_player/cloud_audio_player_animate_widget.h"
#include "pelk_video_paly/widgets/open_player_report.h"
#include "pelk_video_paly/widgets/page_background.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/singletons.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/component/player/zenta_player_config.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {

namespace {

// The content block: the record and the controls beside it, on a thin rule.
class ContentBlock : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The rule is half a logical pixel high and lies along the bottom edge: at a height of 100 it
    // starts at y = 99.5.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), QColor(0xE5, 0xE6, 0xE8));
    }
};

// Margins and spacing are zeroed because Qt would otherwise apply the style's defaults; gaps then
// come only from explicit spacing. The layout belongs to the parent it is installed on.
QVBoxLayout* column(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

// Every child gets a Qt parent here, which deletes it, so the destructor frees no widgets. The
// page and the content block must exist before the widgets that are created inside them.
AudioPlayer::AudioPlayer(QWidget* parent)
    : QWidget(parent),
      m_page(new QWidget(this)),
      m_header(new AudioPlayerHeader(m_page)),
      m_content(new ContentBlock(m_page)),
      m_record(new CloudAudioPlayerAnimateWidget(m_content)),
      m_title(new AudioPlayerTitle(m_content)),
      m_slider(new AudioPlayerSlider(m_content)),
      m_timeLine(new AudioPlayerTimeLine(m_content)),
      m_toolbar(new AudioPlayerToolbar(m_content)),
      m_speed(new AudioPlayerSpeed(m_content)),
      m_heading(new QLabel(m_page)),
      m_songList(new AudioPlayerSongList(m_page)),
      m_playerBox(new QWidget(m_page)) {
    fillPageBackground(this, Qt::white);
    column(this)->addWidget(m_page);

    m_content->setFixedHeight(kContentHeight);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->setSpacing(kInset);
    row->addWidget(m_record, 0, Qt::AlignVCenter);
    auto* controls = new QWidget(m_content);
    auto* controlColumn = column(controls);
    controlColumn->addSpacing(25);
    controlColumn->addWidget(m_title);
    controlColumn->addSpacing(6);
    controlColumn->addWidget(m_slider);
    controlColumn->addWidget(m_timeLine);
    controlColumn->addSpacing(14);
    // Created without a parent; addLayout below hands it to the control column. The stretch
    // between its two widgets keeps the speed control at the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_toolbar, 0, Qt::AlignVCenter);
    buttons->addStretch();
    buttons->addWidget(m_speed, 0, Qt::AlignVCenter);
    controlColumn->addLayout(buttons);
    controlColumn->addStretch();
    row->addWidget(controls, 1);

    auto* heading = static_cast<QLabel*>(m_heading);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(textFont(13, 500));
    heading->setStyleSheet(QStringLiteral("color: #52565E"));
    heading->setContentsMargins(16, 7, 0, 7);

    // The engine's view is mounted but never seen.
    m_playerBox->setFixedSize(0, 0);
    auto* page = column(m_page);
    page->addWidget(m_header);
    page->addWidget(m_content);
    page->addWidget(m_heading);
    // The stretch factor of 1 gives the list the height left over by the header, content block and
    // heading.
    page->addWidget(m_songList, 1);
    page->addWidget(m_playerBox);

    const auto& media = electronChannel().mediaSource();
    // Dispatched before the view model connects, so that build finds the launch audio mode in the
    // store. A playlist is requested only in "normal" mode, the same mode in which build shows the
    // page.
    store().dispatch(UpdateAudioPlayerInfoAction{.playerId = media.playerId,
                                                 .requestPlaylist = media.audioMode == "normal",
                                                 .audioMode = media.audioMode});
    toskReport().initialization();
    m_vm.connect(
        store(), [this](const AppState& state) { return AudioVM::of(state, m_player.get()); },
        [this](const AudioVM& vm) { build(vm); }, toolkit::Rebuild::always);
    // The shell's answers come later; the reports below do not wait for them.
    toolkit::detach(startupStep(startPlayer(this)));
    bridge4app().exposure("audioplayer", Json::object());
    reportOpenPlayerSuccess();
}

// The view model is disconnected first, as its callbacks capture this widget. The controller is
// destroyed only if it already exists, since asking for it here could create one during shutdown;
// the task is detached because a destructor cannot await.
AudioPlayer::~AudioPlayer() {
    m_vm.disconnect();
    if (toolkit::Singleton<KestelController>::exists()) toolkit::detach(kestelController().destroy());
}

QString AudioPlayer::heading() const {
    return static_cast<QLabel*>(m_heading)->text();
}

// The widget can be deleted while this task is suspended, so it is held through a QPointer, which
// turns null on deletion, and is checked before use. A failure in either of the first two awaits
// leaves the task and ends the start.
toolkit::Task<void> AudioPlayer::startPlayer(QPointer<AudioPlayer> self) {
    co_await ElectronChannel::updateUserInfo();
    co_await ElectronChannel::getCookies(true);
    std::shared_ptr<vell::ZentaPlayerController> player;
    std::exception_ptr failure;
    // The exception is kept so that a throw and a null result share the branch below; a null
    // result without an exception is reported as a runtime error.
    try {
        player = co_await audioManager().createAudio(electronChannel().mediaSource());
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!player) {
        // A file the cloud cannot give (one on disk has no file id) gets no player: the
        // failure goes to the error handler, the window stays up with its empty list and
        // closes as any other. Only the shell's answers missing ends the start.
        toolkit::reportUncaught(
            failure ? failure
                    : std::make_exception_ptr(std::runtime_error("the audio file could not be loaded")));
        // Start-up is told on this path too, even though there is no player.
        startup().playerReady();
        co_return;
    }
    audioManager().observer();
    if (self) self->setPlayer(player);
    startup().playerReady();
}

// The pointer is stored before anything else because the view and the view model both read it. The
// view gets only a raw pointer, so this member keeps the controller alive for it.
void AudioPlayer::setPlayer(std::shared_ptr<vell::ZentaPlayerController> player) {
    m_player = std::move(player);
    auto config = std::make_shared<vell::ZentaPlayerConfig>(std::vector<vell::ZentaPlayerWidgetConfig>{},
                                                            QColor(Qt::white));
    m_playerView = new vell::ZentaPlayer(m_player.get(), std::move(config), m_playerBox);
    m_playerView->setGeometry(0, 0, 0, 0);
    // Setting the player changes nothing in the store, so the build is run by hand to let the
    // widgets see it at once.
    build(AudioVM::of(store().state(), m_player.get()));
}

// Child widgets are updated even while the page is hidden. The heading ends in the playlist's
// size, so three entries give a trailing 3 and an empty list gives 0.
void AudioPlayer::build(const AudioVM& vm) {
    const bool normal = vm.audio.audioMode == "normal";
    m_page->setVisible(normal);
    m_header->build(vm);
    m_record->build(vm.playing);
    m_title->build(vm);
    m_slider->build(vm);
    m_timeLine->build(vm);
    m_toolbar->build(vm);
    m_speed->build(vm);
    static_cast<QLabel*>(m_heading)->setText(QString::fromUtf8("播放列表  ") +
                                             QString::number(vm.audio.playList.size()));
    m_songList->build(vm);
}

}  // namespace pelk
