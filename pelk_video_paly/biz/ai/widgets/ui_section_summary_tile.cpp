/*
 * Lays out and paints one chapter row by hand and turns taps into seeks or folding. The fold flag
 * drives the layout: it picks one of two headline widgets, shows or hides the summary and changes
 * the height, which is announced through `heightChanged`. Child labels let the mouse through, so
 * the tile itself decides what was hit by testing rectangles. Painting and child geometry are
 * computed separately from the same constants, so a change to spacing must be made in
 * `heightForWidth`, `layoutParts` and `paintEvent` together.
 */
#include "pelk_video_paly/biz/ai/widgets/ui_section_summary_tile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/time_util.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

namespace {

const QColor kTileColor(255, 255, 255, 15);
const QColor kOutlineColor(0x4D, 0x81, 0xFF, 153);
const QColor kTimeColor(0x4D, 0x81, 0xFF);
const QColor kHeadlineColor(255, 255, 255, 230);
const QColor kDimColor(255, 255, 255, 153);
const QColor kBadgeHighlight(0x4D, 0x81, 0xFF, 64);
const QString kArrow = QStringLiteral("assets/images/video_player/ai_summary_expand_arrow.svg");
constexpr int kHeadlinePixels = 14;
constexpr int kSummaryPixels = 13;
constexpr int kGap = 6;

// Adds the clicked part to the current video's statistics arguments, so every report from here
// carries both.
void reportWithClickPos(const Stat& stat, const char* clickPos) {
    auto args = videoManager().statBizArgs();
    args["click_pos"] = clickPos;
    videoStat().report(stat, args);
}

}  // namespace

void seekToChapter(const AISectionSummary& chapter, const char* clickPos) {
    // The start is in milliseconds and the player takes whole seconds, so the fraction is dropped:
    // 83500 becomes 83. The toast shows the same rounded value that was sought.
    const auto seconds = static_cast<int>(chapter.start / 1000);
    videoManager().seekTo(seconds, SeekFrom::docPanelSection);
    Toast::toast("已定位至 " + CommonUtil::formatDuration(seconds), ToastOptions{});
    reportWithClickPos(AISummaryStat::clickSectionSeek(), clickPos);
}

UISectionSummaryTile::UISectionSummaryTile(int index, AISectionSummary chapter, bool folded,
                                           OnChange onChange, QWidget* parent)
    : QWidget(parent),
      m_index(index),
      m_chapter(std::move(chapter)),
      m_onChange(std::move(onChange)),
      m_folded(folded),
      m_time(new QLabel(this)),
      m_dash(new QLabel(QStringLiteral("-"), this)),
      m_headlineFolded(new ClampedText(pixelTextFont(kHeadlinePixels, 500), kHeadlineColor, 1, this)),
      m_headlineUnfolded(new ClampedText(pixelTextFont(kHeadlinePixels, 500), kHeadlineColor, 2, this)),
      m_summary(new QLabel(this)) {
    // Without tracking, move events come only while a button is held, and the arrow would not
    // light up on plain hovering.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    for (QLabel* label : {m_time, m_dash, m_summary}) {
        // Headlines and summaries are the service's text: never markup.
        label->setTextFormat(Qt::PlainText);
        // Clicks and moves over a label must reach the tile, which works out the part from the
        // position.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_time->setText(timeText());
    m_time->setFont(pixelTextFont(13, 500));
    m_time->setStyleSheet(QStringLiteral("color: %1;").arg(kTimeColor.name()));
    m_dash->setFont(pixelTextFont(13));
    m_dash->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
    const QString headline = QString::fromStdString(m_chapter.headline);
    m_headlineFolded->setText(headline);
    m_headlineUnfolded->setText(headline);
    m_summary->setText(QString::fromStdString(m_chapter.summary));
    m_summary->setWordWrap(true);
    m_summary->setFont(pixelTextFont(kSummaryPixels));
    m_summary->setStyleSheet(QStringLiteral("color: rgba(255,255,255,179);"));
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint at) { onTap(at); });
    // The final width is not known yet; `resizeEvent` repeats the layout once it is.
    layoutParts();
}

QString UISectionSummaryTile::timeText() const {
    return QString::fromStdString(hms(m_chapter.start / 1000));
}

// Changes state and layout without calling `m_onChange`, so a rebuild by the owner is not reported
// back as a user's action. An unchanged flag returns early and emits no `heightChanged`.
void UISectionSummaryTile::setFolded(bool folded) {
    if (folded == m_folded) return;
    m_folded = folded;
    layoutParts();
    updateGeometry();
    update();
    Q_EMIT heightChanged();
}

// What is left for the headline between the dash and the arrow. For a width of 400, a time 50 wide
// and a dash 6 wide, the left part takes 12+20+6+50+6+6+6 = 106, and 400-106-6-16-12 leaves 260. A
// tile too narrow for its parts gives 0 instead of a negative width.
int UISectionSummaryTile::headlineWidth(int width) const {
    const int left =
        kPadding + kBadgeSize + kGap + m_time->sizeHint().width() + kGap + m_dash->sizeHint().width() + kGap;
    return std::max(0, width - left - kGap - kArrowSize - kPadding);
}

// Folded, the title is one row of 22. Unfolded, it becomes two rows as soon as the headline's
// single-line width exceeds the space, and it stops at two because the unfolded headline is
// clamped there. The font measured here must match the one given to the headline widgets.
int UISectionSummaryTile::titleHeight(int width) const {
    if (m_folded) return kTitleLineHeight;
    const QFontMetrics metrics(pixelTextFont(kHeadlinePixels, 500));
    const bool twoLines =
        metrics.horizontalAdvance(QString::fromStdString(m_chapter.headline)) > headlineWidth(width);
    return twoLines ? 2 * kTitleLineHeight : kTitleLineHeight;
}

// Folded, the height is 12+22+12 = 46. Unfolded with a one-row title and a summary 60 high, it
// adds a gap of 8, the line of 1, another gap of 8 and the summary, giving 123.
int UISectionSummaryTile::heightForWidth(int width) const {
    int h = kPadding + titleHeight(width) + kPadding;
    if (!m_folded) h += 2 * kSeparatorGap + 1 + m_summary->heightForWidth(width - 2 * kPadding);
    return h;
}

ClampedText* UISectionSummaryTile::headline() const {
    return m_folded ? m_headlineFolded : m_headlineUnfolded;
}

QRect UISectionSummaryTile::timeRect() const {
    return m_time->geometry();
}

QRect UISectionSummaryTile::arrowRect() const {
    return {width() - kPadding - kArrowSize, kPadding + (kTitleLineHeight - kArrowSize) / 2, kArrowSize,
            kArrowSize};
}

QRect UISectionSummaryTile::summaryRect() const {
    return m_folded ? QRect() : m_summary->geometry();
}

void UISectionSummaryTile::layoutParts() {
    const int w = width();
    int x = kPadding + kBadgeSize + kGap;
    const QSize time = m_time->sizeHint();
    m_time->setGeometry(x, kPadding + (kTitleLineHeight - time.height()) / 2, time.width(), time.height());
    x += time.width() + kGap;
    const QSize dash = m_dash->sizeHint();
    m_dash->setGeometry(x, kPadding + (kTitleLineHeight - dash.height()) / 2, dash.width(), dash.height());
    x += dash.width() + kGap;
    // The height is a multiple of the row height, so the division gives exactly 1 or 2.
    const int lines = titleHeight(w) / kTitleLineHeight;
    const int lineSpacing = QFontMetrics(pixelTextFont(kHeadlinePixels, 500)).lineSpacing();
    // Centres the first text line in its 22 pixel row. With a line spacing of 18 the text starts
    // at 14, and two lines take 18*2+2 = 38.
    const int textTop = kPadding + (kTitleLineHeight - lineSpacing) / 2;
    headline()->setGeometry(x, textTop, headlineWidth(w), lineSpacing * lines + (lines - 1) * 2);
    headline()->show();
    (m_folded ? m_headlineUnfolded : m_headlineFolded)->hide();
    m_summary->setVisible(!m_folded);
    if (!m_folded) {
        // Must agree with the separator drawn in `paintEvent`: the summary starts one gap below
        // that line.
        const int top = kPadding + titleHeight(w) + 2 * kSeparatorGap + 1;
        m_summary->setGeometry(kPadding, top, w - 2 * kPadding, m_summary->heightForWidth(w - 2 * kPadding));
    }
}

void UISectionSummaryTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void UISectionSummaryTile::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void UISectionSummaryTile::leaveEvent(QEvent*) {
    m_hovered = false;
    // No move event follows once the pointer has left, so the arrow's highlight has to be cleared
    // here too.
    m_arrowHovered = false;
    update();
}

void UISectionSummaryTile::mouseMoveEvent(QMouseEvent* event) {
    // The arrow's hit area is 4 pixels larger on each side, 24 by 24, and `onTap` uses the same
    // margin so that what lights up is what folds.
    const bool overArrow = arrowRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint());
    if (overArrow != m_arrowHovered) {
        m_arrowHovered = overArrow;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void UISectionSummaryTile::onTap(QPoint at) {
    // The arrow is tested first, so a tap in its margin folds the tile and does not seek.
    if (arrowRect().adjusted(-4, -4, 4, 4).contains(at)) {
        // Reported before the flip, so the old flag names the action: a folded tile reports
        // "unfold". `m_onChange` runs after the flip and receives the new state.
        reportWithClickPos(AISummaryStat::clickSectionUnfold(), m_folded ? "unfold" : "fold");
        setFolded(!m_folded);
        if (m_onChange) m_onChange(m_folded, m_index);
        return;
    }
    if (timeRect().contains(at)) {
        seekToChapter(m_chapter, "time");
    } else if (summaryRect().contains(at)) {
        seekToChapter(m_chapter, "content");
    } else {
        // While folded, `summaryRect` is empty and contains no point, so taps outside the time and
        // the arrow land here.
        seekToChapter(m_chapter, "all");
    }
}

void UISectionSummaryTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one pixel outline wholly inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(m_hovered && !m_folded ? QPen(kOutlineColor, 1) : Qt::NoPen);
    painter.setBrush(kTileColor);
    painter.drawRoundedRect(card, 8, 8);
    const QRectF badge(kPadding, kPadding + (kTitleLineHeight - kBadgeSize) / 2.0, kBadgeSize, kBadgeSize);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBadgeHighlight);
        painter.drawEllipse(badge);
    }
    auto& icons = toolkit::IconCache::instance();
    icons.paint(painter, badge.adjusted(4, 4, -4, -4), assetResource(QString::fromLatin1(kPlayBadge)),
                kTimeColor);
    painter.save();
    // Moving the origin to the arrow's centre makes the rotation turn it in place. The saved state
    // is restored afterwards because the separator below is drawn in the tile's own coordinates.
    painter.translate(QRectF(arrowRect()).center());
    if (!m_folded) painter.rotate(180);
    icons.paint(painter, QRectF(-kArrowSize / 2.0, -kArrowSize / 2.0, kArrowSize, kArrowSize),
                assetResource(kArrow), m_arrowHovered ? QColor(Qt::white) : kDimColor);
    painter.restore();
    if (!m_folded) {
        // With a one-row title the line sits at 12+22+8 = 42, and the summary begins at 42+1+8 =
        // 51.
        const int y = kPadding + titleHeight(width()) + kSeparatorGap;
        painter.fillRect(QRect(kPadding, y, width() - 2 * kPadding, 1), QColor(255, 255, 255, 20));
    }
}

}  // namespace pelk
