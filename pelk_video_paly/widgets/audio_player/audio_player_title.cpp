/*
 * Shows the texts around the progress bar of the audio window: the file name in a strip of fixed
 * height, and the played time with the full length. Both widgets take a fresh AudioVM through
 * build. The name goes to a ClampedText child that is placed again on each build and resize,
 * because the number of lines depends on text and width. The time line keeps two formatted strings
 * and paints them itself.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_title.h"

#include <QFontMetrics>
#include <QPainter>

#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"

namespace pelk {

namespace {

const QColor kTimeColor{0x9C, 0x9E, 0xA3};

QFont timeFont() {
    return textFont(12);
}

}  // namespace

AudioPlayerTitle::AudioPlayerTitle(QWidget* parent)
    : QWidget(parent), m_text(new ClampedText(textFont(16, 500), QColor(0x24, 0x28, 0x30), 2, this)) {
    setFixedHeight(kHeight);
}

void AudioPlayerTitle::build(const AudioVM& vm) {
    m_text->setText(QString::fromStdString(vm.fileName));
    place();
}

QString AudioPlayerTitle::text() const {
    return m_text->text();
}

void AudioPlayerTitle::resizeEvent(QResizeEvent*) {
    place();
}

void AudioPlayerTitle::place() {
    // Centred vertically on as many lines as the name takes.
    m_text->resize(width(), m_text->maxHeight());
    // An empty name still gets a box one line high.
    const int lines = std::max<int>(1, static_cast<int>(m_text->lines().size()));
    const int h = QFontMetrics(textFont(16, 500)).lineSpacing() * lines;
    // With a line spacing of 20 px, for example, one line starts at (44 - 20) / 2 = 12 and two
    // lines start at 2.
    m_text->setGeometry(0, (height() - h) / 2, width(), h);
}

AudioPlayerTimeLine::AudioPlayerTimeLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AudioPlayerTimeLine::build(const AudioVM& vm) {
    const auto position = QString::fromStdString(CommonUtil::formatDuration(vm.audio.curPos));
    const auto duration = QString::fromStdString(CommonUtil::formatDuration(vm.audio.duration));
    // The formatted texts are compared, so a change of position too small to show costs no
    // repaint.
    if (position == m_position && duration == m_duration) return;
    m_position = position;
    m_duration = duration;
    update();
}

QSize AudioPlayerTimeLine::sizeHint() const {
    return {100, QFontMetrics(timeFont()).height()};
}

void AudioPlayerTimeLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(timeFont());
    painter.setPen(kTimeColor);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_position);
    painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, m_duration);
}

}  // namespace pelk
