#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "pelk_video_paly/widgets/audio_player/audio_vm.h"
#include "toolkit/async/task.h"
#include "toolkit/store/store_connector.h"

namespace vell {
class ZentaPlayer;
class ZentaPlayerController;
}  // namespace vell

namespace pelk {

class AudioPlayerHeader;
class AudioPlayerTitle;
class AudioPlayerTimeLine;
class AudioPlayerSlider;
class AudioPlayerToolbar;
class AudioPlayerSpeed;
class AudioPlayerSongList;
class CloudAudioPlayerAnimateWidget;

// The audio window: it runs the window's start steps, owns the audio player's life and
// draws the player: title bar, the record with the file's name, progress, time, buttons
// and speed, then the play list. In any mode but "normal" it shows nothing while the
// player still plays for the shell's own controls.
class AudioPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContentHeight = 174;
    static constexpr int kInset = 16;

    explicit AudioPlayer(QWidget* parent = nullptr);
    ~AudioPlayer() override;

    // The views, for tests and screenshots.
    QWidget* page() const { return m_page; }
    AudioPlayerHeader* header() const { return m_header; }
    QWidget* contentBlock() const { return m_content; }
    CloudAudioPlayerAnimateWidget* record() const { return m_record; }
    AudioPlayerTitle* title() const { return m_title; }
    AudioPlayerSlider* slider() const { return m_slider; }
    AudioPlayerTimeLine* timeLine() const { return m_timeLine; }
    AudioPlayerToolbar* toolbar() const { return m_toolbar; }
    AudioPlayerSpeed* speed() const { return m_speed; }
    QString heading() const;
    AudioPlayerSongList* songList() const { return m_songList; }
    // None until the player exists.
    vell::ZentaPlayer* playerView() const { return m_playerView; }

private:
    [[nodiscard]] static toolkit::Task<void> startPlayer(QPointer<AudioPlayer> self);
    void setPlayer(std::shared_ptr<vell::ZentaPlayerController> player);
    void build(const AudioVM& vm);

    std::shared_ptr<vell::ZentaPlayerController> m_player;
    QWidget* m_page;
    AudioPlayerHeader* m_header;
    QWidget* m_content;
    CloudAudioPlayerAnimateWidget* m_record;
    AudioPlayerTitle* m_title;
    AudioPlayerSlider* m_slider;
    AudioPlayerTimeLine* m_timeLine;
    AudioPlayerToolbar* m_toolbar;
    AudioPlayerSpeed* m_speed;
    QWidget* m_heading;
    AudioPlayerSongList* m_songList;
    QWidget* m_playerBox;
    vell::ZentaPlayer* m_playerView = nullptr;
    toolkit::StoreConnector<AudioVM> m_vm{this};
};

}  // namespace pelk
