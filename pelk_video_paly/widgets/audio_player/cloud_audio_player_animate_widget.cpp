/*
 * Paints a record player that follows the play state, using two tweens: one for the endless turn
 * of the record, one for the arm. Both repaint the widget on every new value, and paintEvent
 * derives all angles from them. The constructor starts both, so the view looks like playing until
 * build says otherwise. On a pause the record stops at once while the arm still swings back; on
 * play both start together, and the arm's arrival also sets the record turning.
 */
#include "pelk_video_paly/widgets/audio_player/cloud_audio_player_animate_widget.h"

#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/component/asset_path.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {

const QString kSleeve = QStringLiteral("assets/images/audio_player/audio_play_box_bg.png");
const QString kRecord = QStringLiteral("assets/images/audio_player/audio_play_box.png");
const QString kLever = QStringLiteral("assets/images/audio_player/audio_play_box_lever.png");
const QString kBadge = QStringLiteral("assets/images/audio_player/audio_player_Cloud.png");

constexpr int kRecordSize = 116;
constexpr QSize kLeverSize{47, 160};
constexpr int kLeverRight = 10;
constexpr int kBadgeSize = 20;
constexpr int kBadgeInset = 4;
// The arm at rest leans away from the record by this many degrees.
constexpr double kLeverRestDegrees = -0.11 * 180.0;

// A point of a box given as an alignment (-1..1 on each axis).
QPointF alignmentPoint(QSizeF size, double x, double y) {
    // For the 47 x 160 arm, (0.6, -0.72) gives x = 23.5 * 1.6 = 37.6 and y = 80 * 0.28 = 22.4.
    return {size.width() / 2 * (1 + x), size.height() / 2 * (1 + y)};
}

// The painter applies the last call to the points first: the pivot moves to the origin, the turn
// follows, then the pivot moves back.
void rotateAbout(QPainter& painter, QPointF pivot, double degrees) {
    painter.translate(pivot);
    painter.rotate(degrees);
    painter.translate(-pivot);
}

void paintAsset(QPainter& painter, const QRectF& target, const QString& path) {
    toolkit::IconCache::instance().paint(painter, target, assetResource(path));
}

}  // namespace

CloudAudioPlayerAnimateWidget::CloudAudioPlayerAnimateWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(kBoxSize, kBoxSize + 2 * kRoom);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box.onValue([this](double) { update(); });
    m_lever.onValue([this](double) { update(); });
    // The record turns once the arm has come down on it.
    m_lever.onDone([this] {
        // The target tells the two directions apart: after a lift it is 0, and the record must
        // stay still.
        if (m_lever.target() >= 1.0) m_box.repeat();
    });
    m_box.repeat();
    m_lever.forward();
}

void CloudAudioPlayerAnimateWidget::build(bool playing) {
    if (playing) {
        // The target is tested, not the value, so builds that arrive while the arm is moving do
        // not start it again.
        if (m_lever.target() < 1.0) m_lever.forward();
        // From the angle it stopped at.
        if (!m_box.isRepeating()) m_box.repeat();
    } else {
        if (m_lever.target() > 0.0) m_lever.reverse();
        m_box.stop();
    }
}

void CloudAudioPlayerAnimateWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(boxRect());

    // The sleeve, its picture cut to the rounded box.
    QPainterPath sleeve;
    sleeve.addRoundedRect(box, 14, 14);
    painter.save();
    // The clip has to end with the restore below, or it would cut off the arm where it reaches
    // above the sleeve.
    painter.setClipPath(sleeve);
    paintAsset(painter, box, kSleeve);
    painter.restore();
    painter.setPen(QPen(QColor(0xF3, 0xF3, 0xF3), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards, the 1 px line falls on whole pixels and stays inside the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    painter.save();
    rotateAbout(painter, box.center(), recordTurn() * 360.0);
    const QRectF record(box.center() - QPointF(kRecordSize / 2.0, kRecordSize / 2.0),
                        QSizeF(kRecordSize, kRecordSize));
    paintAsset(painter, record, kRecord);
    painter.restore();

    painter.save();
    // The arm's picture starts at x = 140 - 10 - 47 = 83 and y = 16 - 16 = 0, the top edge of the
    // view.
    const QRectF lever(QPointF(box.right() - kLeverRight - kLeverSize.width(), box.top() - kRoom),
                       QSizeF(kLeverSize));
    painter.translate(lever.topLeft());
    // The rest lean below is applied to the picture first, then this turn, each about its own
    // pivot, so the two calls cannot be swapped. Lifted, the arm stands at -19.8 degrees; fully
    // down, 0.05 * 360 = 18 degrees are added, which leaves -1.8.
    rotateAbout(painter, alignmentPoint(lever.size(), 0.6, -0.72), leverTurn() * 360.0);
    rotateAbout(painter, alignmentPoint(lever.size(), 0.9, -0.8), kLeverRestDegrees);
    paintAsset(painter, QRectF(QPointF(0, 0), lever.size()), kLever);
    painter.restore();

    // Painted last, so the badge lies over the sleeve and record, at (4, 132) in the view.
    paintAsset(
        painter,
        QRectF(box.left() + kBadgeInset, box.bottom() - kBadgeInset - kBadgeSize, kBadgeSize, kBadgeSize),
        kBadge);
}

}  // namespace pelk
