/*
 * Lays out one entry of the audio play list and marks it when it is the current one. A click on
 * the row is handled by the AudioPlayerHover base, one on the folder button by its own callback.
 * The same row can be built again with other data: build replaces name, colour and size, and
 * touches the animation only when the mark has to appear or vanish.
 */
#include "pelk_video_paly/widgets/audio_player/audio_song_row.h"

#include <QHBoxLayout>

#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/errors.h"
#include "toolkit/ui/lottie_view.h"

namespace pelk {

namespace {

constexpr int kIconSize = 32;
constexpr int kMarkSize = 20;
constexpr int kFolderSize = 16;

QString sizeOf(const AudioRequestDataList& entry) {
    // An entry the cloud sent without a size shows none rather than failing the list.
    if (!entry.size) return {};
    // A size that cannot be formatted is treated like a missing one: the row stays, with an empty
    // size text.
    try {
        return QString::fromStdString(CommonUtil::fileSize(Json(*entry.size)));
    } catch (const toolkit::FormatError&) {
        return {};
    }
}

}  // namespace

AudioSongRow::AudioSongRow(std::function<void()> onTap, std::function<void()> onFolder, QWidget* parent)
    : AudioPlayerHover(std::move(onTap), QColor(0xF5, 0xF8, 0xFF), QColor(255, 255, 255, 0), false, parent),
      m_name(new ClampedText(textFont(13, 500), kNameColor, 1, this)),
      m_playing(new toolkit::LottieView(this)),
      m_size(new ClampedText(textFont(12), QColor(0x9C, 0x9E, 0xA3), 1, this)),
      m_folder(new IconButton(QStringLiteral("assets/images/audio_player/audio_play_folder.svg"),
                              {.size = kFolderSize, .tint = QColor(0xB4, 0xB6, 0xBA), .tooltip = {}},
                              std::move(onFolder), this)) {
    m_playing->setFixedSize(kMarkSize, kMarkSize);
    m_playing->setSource(QString::fromLatin1(kPlayingAnimation));
    m_playing->setLooping(true);
    m_playing->hide();
    m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    row->addWidget(new ImageWidget(QStringLiteral("assets/images/audio_player/audio_play_music_icon.png"),
                                   kIconSize, kIconSize, std::nullopt, this));
    row->addSpacing(16);
    // The name alone has a stretch factor, so it takes the width the fixed parts leave and pushes
    // mark, size and folder button to the right.
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    row->addWidget(m_playing, 0, Qt::AlignVCenter);
    row->addSpacing(14);
    row->addWidget(m_size, 0, Qt::AlignVCenter);
    row->addSpacing(31);
    row->addWidget(m_folder, 0, Qt::AlignVCenter);
    row->addSpacing(12);
}

void AudioSongRow::build(const AudioRequestDataList& entry, bool current) {
    m_name->setText(QString::fromStdString(entry.fileName.value_or("")));
    m_name->setColor(current ? kCurrentColor : kNameColor);
    const QString size = sizeOf(entry);
    m_size->setText(size);
    // The column is fitted to the current text on each build, one pixel wider than its hint. It
    // must follow setText, as the hint depends on the text.
    m_size->setFixedWidth(m_size->sizeHint().width() + 1);
    // True just when the mark is in the wrong state: current while hidden, or not current while
    // shown. When a current row is built again, true is compared with false and the animation runs
    // on without a restart.
    if (current == m_playing->isHidden()) {
        m_playing->setVisible(current);
        if (current) {
            m_playing->play();
        } else {
            m_playing->stop();
        }
    }
}

QString AudioSongRow::name() const {
    return m_name->text();
}

QColor AudioSongRow::nameColor() const {
    return m_name->color();
}

QString AudioSongRow::sizeText() const {
    return m_size->text();
}

// isHidden looks at the mark's own flag, so the answer does not depend on whether the window is on
// screen. An animation that failed to load does not count as shown.
bool AudioSongRow::showsPlayingMark() const {
    return !m_playing->isHidden() && m_playing->isLoaded();
}

}  // namespace pelk
