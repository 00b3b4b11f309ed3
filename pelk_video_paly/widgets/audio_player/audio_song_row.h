#pragma once

#include "pelk_video_paly/model/audio_request_data_list.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_hover.h"

namespace toolkit {
class LottieView;
}

namespace pelk {

class ClampedText;
class IconButton;

// One file of the audio play list: icon, name, the playing mark on the current file,
// size and the button that opens the file's folder in the main window.
class AudioSongRow : public AudioPlayerHover {
    Q_OBJECT
public:
    static inline const QColor kCurrentColor{0x0D, 0x53, 0xFF};
    static inline const QColor kNameColor{0x52, 0x56, 0x5E};
    static constexpr const char* kPlayingAnimation = ":/assets/images/audio_player/lottie/audio_playing.json";

    AudioSongRow(std::function<void()> onTap, std::function<void()> onFolder, QWidget* parent = nullptr);

    void build(const AudioRequestDataList& entry, bool current);

    QString name() const;
    QColor nameColor() const;
    QString sizeText() const;
    bool showsPlayingMark() const;
    IconButton* folderButton() const { return m_folder; }

private:
    ClampedText* m_name;
    toolkit::LottieView* m_playing;
    ClampedText* m_size;
    IconButton* m_folder;
};

}  // namespace pelk
