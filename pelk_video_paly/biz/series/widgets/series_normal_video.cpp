/*
 * Draws one row of the series list and passes taps and hovers on to its handlers. The constructor
 * builds the thumbnail, the decor over it, the tooltip's anchor and the recognizers from m_video;
 * the playing mark is added when the row first becomes current. contentRect, coverRect and
 * nameRect derive the layout from the present size and bottom gap, and placeChildren and
 * paintEvent both use them, so child widgets and painted text stay aligned. paintEvent also leaves
 * the watched text it drew in m_paintedWatched, which refresh compares against.
 */
#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>

#include "pelk_video_paly/biz/episode/widgets/episode_thumbnail.h"
#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/biz/series/widgets/series_fonts.h"
#include "pelk_video_paly/biz/series/widgets/series_video_texts.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/lottie_view.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {

namespace {
constexpr int kSideMargin = 6;
constexpr int kInset = 16;  // two 8 px insets
constexpr int kGap = 12;
constexpr int kNameTop = 4;
constexpr int kMarkSize = 16;
constexpr int kMarkGap = 6;
constexpr int kHistoryGap = 18;
constexpr int kNameLines = 2;
const QColor kCurrentName(0x43, 0x7A, 0xFF);
const QColor kHover(0x1F, 0x20, 0x26);

// The name on at most two lines, broken between any two characters, the last one
// ending in an ellipsis when the name goes on; the first line leaves room for the mark.
struct NameLines {
    std::vector<QString> lines;
    qreal lineHeight = 0;
};

NameLines layoutName(const QString& text, const QFont& font, qreal width, qreal firstIndent) {
    NameLines out;
    QFontMetricsF metrics(font);
    out.lineHeight = metrics.height();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    for (int i = 0; i < kNameLines; ++i) {
        QTextLine line = layout.createLine();
        // A name that fits on one line ends the loop here, and an empty one may leave no lines at
        // all.
        if (!line.isValid()) break;
        // Kept at 1 or more, as a narrow row could otherwise give the first line a negative width
        // once the indent is taken off.
        line.setLineWidth(std::max<qreal>(1, width - (i == 0 ? firstIndent : 0)));
        const bool last = i == kNameLines - 1;
        // The last line takes all the remaining text, not just what fits: elidedText adds its
        // ellipsis only when it is given too much.
        QString part = text.mid(line.textStart(), last ? -1 : line.textLength());
        if (last) part = metrics.elidedText(part, Qt::ElideRight, line.width());
        // Zero-width spaces go only now, because the line's start and length count positions in
        // the text that still has them.
        part.remove(QChar(0x200B));
        out.lines.push_back(part);
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(consumed);
    return out;
}
// What lies over the cover's picture: the shade along its bottom, the quality badge and
// the duration. A child above the thumbnail, taking no pointer events.
class CoverDecor : public QWidget {
public:
    CoverDecor(QString badge, QString duration, QWidget* parent)
        : QWidget(parent), m_badge(std::move(badge)), m_duration(std::move(duration)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        // Keeps the square shade inside the cover's rounded corners; the radius matches the ground
        // painted by the row.
        QPainterPath clip;
        clip.addRoundedRect(box, 6, 6);
        p.setClipPath(clip);
        const QRectF shade(box.left(), box.bottom() - 20, box.width(), 20);
        QLinearGradient fade(shade.topLeft(), shade.bottomLeft());
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 115));
        p.fillRect(shade, fade);

        if (!m_badge.isEmpty()) {
            const QFont font = seriesFont(11, 600);
            const QFontMetricsF metrics(font);
            // The pill is 8 px wider than its text, 4 on each side, and ends 8 px from the cover's
            // right edge. A label 30 px wide starts 46 px from that edge and is 38 px wide.
            const QRectF badge(box.right() - 8 - metrics.horizontalAdvance(m_badge) - 8, box.top() + 6,
                               metrics.horizontalAdvance(m_badge) + 8, metrics.height() + 2);
            QLinearGradient blue(badge.topLeft(), badge.bottomLeft());
            blue.setColorAt(0, QColor(0x0D, 0x53, 0xFF));
            blue.setColorAt(1, QColor(0x66, 0x83, 0xFF));
            QPainterPath pill;
            pill.addRoundedRect(badge, 5, 5);
            p.fillPath(pill, blue);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, m_badge);
        }

        const QFont font = seriesFont(12, 600);
        const QFontMetricsF metrics(font);
        // drawText takes a baseline here, so the descent is subtracted to leave 7 px below the
        // lowest part of the digits.
        const QPointF at(box.right() - 8 - metrics.horizontalAdvance(m_duration),
                         box.bottom() - 7 - metrics.descent());
        p.setFont(font);
        p.setPen(QColor(0, 0, 0, 128));
        // A half-transparent black copy 1 px lower acts as a shadow and keeps the white digits
        // readable on a bright picture.
        p.drawText(at + QPointF(0, 1), m_duration);
        p.setPen(Qt::white);
        p.drawText(at, m_duration);
    }

private:
    QString m_badge;
    QString m_duration;
};
}  // namespace

// The video must not be null: the initializers read it at once. They rely on m_video being
// declared ahead of the members made from it, since members initialize in declaration order.
SeriesNormalVideo::SeriesNormalVideo(SeriesVideoPtr video, QWidget* parent)
    : QWidget(parent),
      m_video(std::move(video)),
      m_badge(convertResolutions(QString::fromStdString(m_video->videoMaxResolution())).value_or(QString())),
      m_thumbnail(new EpisodeThumbnail(QString::fromStdString(m_video->preview_url()),
                                       thumbnailSize().toSize(), 0, this)),
      m_nameAnchor(new QWidget(this)),
      m_tooltip(new toolkit::Tooltip(m_nameAnchor, QString::fromStdString(m_video->fileName()),
                                     toolkit::TooltipStyle{.font = seriesFont(12),
                                                           .text = QColor(0x45, 0x44, 0x44),
                                                           .background = QColor(0xE3, 0xE2, 0xE0),
                                                           .gap = 30,
                                                           .waitMs = 1000})) {
    // Pointer events over the picture fall through to the row, so hover and tap work there too.
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created after the thumbnail, which puts it higher in the stacking order of the children.
    m_decor = new CoverDecor(m_badge, QString::fromStdString(CommonUtil::formatDuration(m_video->duration())),
                             this);
    m_hover = new toolkit::HoverArea(this);
    m_hover->onEnter([this](QPointF) {
        m_hovered = true;
        update();
        if (m_onHover) m_onHover(m_video);
    });
    m_hover->onLeave([this] {
        m_hovered = false;
        update();
    });
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) {
        // The handler is looked up at the time of the tap, so it can be set or replaced after
        // construction, and a row without one ignores taps.
        if (m_onClick) m_onClick();
    });
    resize(300, kHeight);
}

SeriesNormalVideo::~SeriesNormalVideo() {
    // Qt tells the pointer's leave while it takes the widget apart: no one listens then.
    delete m_hover;
}

// With the name in the key, a renamed video no longer matches the row built under its old name,
// whose tooltip text was fixed in the constructor.
QString SeriesNormalVideo::keyOf(const CloudVideoTabSeriesVideo& video) {
    return QString::fromStdString(video.fid() + " " + video.fileName());
}

void SeriesNormalVideo::setCurrent(bool current) {
    if (m_current == current) return;
    m_current = current;
    // Only a row that becomes current pays for an animation; afterwards the mark is kept and just
    // shown or hidden.
    if (current && !m_mark) {
        m_mark = new toolkit::LottieView(this);
        m_mark->setSource(QStringLiteral(":/assets/images/video_player/lottie/series_playing.json"));
        m_mark->setLooping(true);
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_mark) m_mark->setVisible(current);
    // Applies the stored playing state to a mark that may be new: setPlaying(true) on a row not
    // yet current is only remembered. placeChildren then gives the new mark its place.
    setPlaying(m_playing);
    placeChildren();
    update();
}

void SeriesNormalVideo::setPlaying(bool playing) {
    m_playing = playing;
    if (!m_mark) return;
    if (m_current && playing) {
        // A repeated call leaves a running animation alone.
        if (!m_mark->isPlaying()) m_mark->play();
    } else {
        m_mark->stop();
    }
}

void SeriesNormalVideo::refresh() {
    // The panel passes every store change on: only a watched text that moved is drawn.
    if (watchedText() != m_paintedWatched) update();
}

void SeriesNormalVideo::setBottomGap(int gap) {
    m_bottomGap = gap;
    placeChildren();
    update();
}

QString SeriesNormalVideo::nameText() const {
    return videoNameText(*m_video, m_current, int(nameRect().width()));
}

QString SeriesNormalVideo::watchedText() const {
    return historyText(*m_video);
}

// A vertical video gets 61.5 by 82, before the scaling that placeChildren applies.
QSizeF SeriesNormalVideo::thumbnailSize() const {
    return m_video->isVerticalVideo() ? QSizeF(kCoverSize.width() / 2.0, kCoverSize.height())
                                      : QSizeF(kCoverSize);
}

QRectF SeriesNormalVideo::contentRect() const {
    return QRectF(rect()).adjusted(kSideMargin + kInset, kInset, -kSideMargin - kInset,
                                   -kInset - m_bottomGap);
}

QRectF SeriesNormalVideo::coverRect() const {
    // A slot lower than the cover shrinks it, keeping its shape.
    const QRectF content = contentRect();
    // A 98 px slot without a bottom gap leaves 98 - 32 = 66 px, so the scale is 66 / 82, about
    // 0.8, and the cover is 99 by 66. At 114 px the content is exactly 82 high and the scale is 1.
    const qreal scale = std::min<qreal>(1.0, content.height() / kCoverSize.height());
    return {content.topLeft(), QSizeF(kCoverSize) * scale};
}

// Starts 12 px after the scaled cover, so a smaller cover gives the name more width. In a
// full-height row 300 px wide it runs from 157 to 278. The height is that of two lines even for a
// short name.
QRectF SeriesNormalVideo::nameRect() const {
    const QRectF content = contentRect();
    const qreal left = coverRect().right() + kGap;
    return {left, content.top() + kNameTop, std::max<qreal>(0, content.right() - left),
            QFontMetricsF(seriesFont(14, 500)).height() * kNameLines};
}

void SeriesNormalVideo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void SeriesNormalVideo::placeChildren() {
    const QRectF cover = coverRect();
    // Recovered from the cover so that the thumbnail shrinks by the same factor; it is then
    // centred, which leaves equal bands beside a vertical picture.
    const qreal scale = cover.height() / kCoverSize.height();
    const QSizeF thumb = thumbnailSize() * scale;
    m_thumbnail->setFixedSize(thumb.toSize());
    m_thumbnail->move((cover.center() - QPointF(thumb.width(), thumb.height()) / 2).toPoint());
    m_decor->setGeometry(cover.toRect());
    // The tooltip belongs to this anchor, so it has to follow the name whenever the layout
    // changes.
    m_nameAnchor->setGeometry(nameRect().toRect());
    if (m_mark) {
        const QFontMetricsF metrics(seriesFont(14, 500));
        const QRectF name = nameRect();
        // Bottom-aligned with the first line of the name.
        m_mark->setGeometry(int(name.left()), int(name.top() + metrics.height() - kMarkSize), kMarkSize,
                            kMarkSize);
    }
}

void SeriesNormalVideo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves out the bottom gap, so the hover ground ends where the row does and not at the end of
    // its slot.
    const QRectF row = QRectF(rect()).adjusted(kSideMargin, 0, -kSideMargin, -m_bottomGap);
    if (m_hovered) {
        QPainterPath clip;
        clip.addRoundedRect(row, 4, 4);
        QLinearGradient fade(row.topLeft(), row.topRight());
        fade.setColorAt(0, QColor(kHover.red(), kHover.green(), kHover.blue(), 0));
        // The ground fades in over the first tenth of the row, about 29 px of the 288 in a row 300
        // px wide.
        fade.setColorAt(0.1, kHover);
        fade.setColorAt(1, kHover);
        p.fillPath(clip, fade);
    }

    // The cover's ground; the thumbnail child lies on it.
    const QRectF cover = coverRect();
    QPainterPath coverPath;
    coverPath.addRoundedRect(cover, 6, 6);
    p.fillPath(coverPath, QColor(255, 255, 255, 51));

    const QRectF name = nameRect();
    const QFont nameFont = seriesFont(14, 500);
    p.setFont(nameFont);
    p.setPen(m_current ? kCurrentName : QColor(Qt::white));
    // 16 + 6 = 22 px for the current row, the room the mark child takes up; layoutName narrows the
    // first line by the same amount.
    const qreal indent = m_current ? kMarkSize + kMarkGap : 0;
    const NameLines lines = layoutName(nameText(), nameFont, name.width(), indent);
    const QFontMetricsF metrics(nameFont);
    qreal y = name.top();
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        // The point given is the baseline, so the ascent is added to the top of the line.
        p.drawText(QPointF(name.left() + (i == 0 ? indent : 0), y + metrics.ascent()), lines.lines[i]);
        y += lines.lineHeight;
    }
    const qreal nameBottom = name.top() + std::max<size_t>(1, lines.lines.size()) * lines.lineHeight;

    const QFont historyFont = seriesFont(12, 400);
    p.setFont(historyFont);
    p.setPen(QColor(255, 255, 255, 153));
    // Stored as drawn, so that refresh can skip the repaint while the text stays the same.
    m_paintedWatched = watchedText();
    p.drawText(QPointF(name.left(), nameBottom + kHistoryGap + QFontMetricsF(historyFont).ascent()),
               m_paintedWatched);
}

}  // namespace pelk
