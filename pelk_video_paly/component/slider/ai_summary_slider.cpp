/*
 * Turns the stored chapters and the video's duration into segments, paints them and maps mouse
 * input to a position in percent. `m_blocksDuration` remembers the duration the segments were cut
 * for, and -1 forces a new cut. The move, release and leave handlers first change the press, drag
 * and hover state, then call syncCursor() and syncCard(), which derive the cursor's fade and the
 * card from it. The card lives in the overlay host, so the bar removes it when it is hidden or
 * destroyed.
 */
#include "pelk_video_paly/component/slider/ai_summary_slider.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/series/exposure_widget.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/slider/ai_section_card.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {
namespace {

constexpr qreal kCornerRadius = 1;
const QColor kPlayed(255, 255, 255);
const QColor kBuffered(255, 255, 255, 77);  // 30 %
const QColor kRest(255, 255, 255, 51);      // 20 %

std::vector<AISectionSummary> chaptersOf(const std::optional<VMSectionSummary>& vm) {
    // Without chapters the bar still gets one segment over its whole length once the duration is
    // known.
    if (!vm || !vm->model) return {};
    return vm->model->data;
}

}  // namespace

AiSummarySlider::AiSummarySlider(QWidget* parent)
    : QWidget(parent), m_cursor(this, kCursorInMs, toolkit::curves::linear, 0.0) {
    setFixedHeight(kHeight);
    // Hovering needs move events while no button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_cursor.onValue([this](double) { update(); });
    m_model.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmSectionSummary; },
        [this](const std::optional<VMSectionSummary>& vm) {
            m_chapters = chaptersOf(vm);
            m_blocksDuration = -1;
            rebuildBlocks();
            update();
        });
}

AiSummarySlider::~AiSummarySlider() {
    m_card.remove();
}

void AiSummarySlider::setValue(double value) {
    m_value = value;
    // The duration can arrive after the chapters.
    rebuildBlocks();
    // While a drag runs the position belongs to the pointer, so playback must not pull it back.
    if (m_dragging || value == m_position) return;
    m_position = value;
    update();
}

void AiSummarySlider::setBufferValue(double value) {
    if (value == m_bufferValue) return;
    m_bufferValue = value;
    update();
}

double AiSummarySlider::percentAt(double x) const {
    // A bar without width has nothing under the pointer.
    if (width() <= 0) return 0.0;
    // A drag keeps sending moves after the pointer has left the bar, so `x` can be negative or
    // past the width. At 150 of 600 px the result is 25.
    return std::clamp(x / width() * 100.0, 0.0, 100.0);
}

void AiSummarySlider::rebuildBlocks() {
    const std::int64_t duration = videoManager().durationInSeconds();
    // setValue() comes through here each time, so an unchanged duration returns before any work is
    // done.
    if (duration == m_blocksDuration) return;
    m_blocksDuration = duration;
    m_blocks = summaryBlocks(m_chapters, duration);
    // The hovered percentage may now fall in another chapter, or in none.
    syncCard();
    update();
}

void AiSummarySlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The percentages do not depend on the width, but the forced rebuild also brings the card in
    // line with the resized bar.
    m_blocksDuration = -1;
    rebuildBlocks();
}

double AiSummarySlider::cardLeft(double hoverX, double barLeft, double barWidth) {
    // Both limits are relative to the bar: 15 px from the window's left edge, and a 400 px card
    // reaching at most 50 px past the bar's right end. With the bar at 100 and 1000 px wide they
    // are -85 and 650, so a hover at 50 asks for -150 and gets -85. On a narrow bar the second can
    // be the smaller one, and std::clamp needs its bounds in order.
    const double a = kCardWindowMargin - barLeft;
    const double b = barWidth - kCardOverhang;
    return std::clamp(hoverX - kCardHalfWidth, std::min(a, b), std::max(a, b));
}

std::vector<QRectF> AiSummarySlider::segmentBoxes(const AISummaryBlock& block) const {
    if (block.end - block.start < kMinDrawnPercent) return {};
    const bool hovered = m_hover && block.start <= *m_hover && *m_hover <= block.end;
    // Both variants end at y = 10, so a hovered segment grows upwards.
    const qreal h = hovered ? 7 : 4;
    const qreal top = hovered ? 3 : 6;
    const qreal w = width();
    const qreal left = w * block.start / 100;
    const qreal right = w * block.end / 100;
    const qreal boxWidth = std::max<qreal>(0, right - left - kGap);
    const qreal at = w * m_position / 100;
    if (at < left || at > right) return {QRectF(left, top, boxWidth, h)};
    // The segment holding the position is split near it. In a 1000 px bar, a segment of 20..40 %
    // with the position at 30 % gives 200..298 and 298..398, leaving 2 px free before the next
    // segment.
    const qreal first = std::min(boxWidth, std::max<qreal>(0, at - left - kGap));
    return {QRectF(left, top, first, h), QRectF(left + first, top, boxWidth - first, h)};
}

void AiSummarySlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // One mask over the whole bar colours every segment by progress.
    const double p = std::clamp(m_position / 100.0, 0.0, 1.0);
    // The buffer is already a fraction, so unlike the position it is not divided by 100; it is
    // raised to `p` when it lags behind.
    const double b = std::clamp(m_bufferValue, p, 1.0);
    QLinearGradient mask(0, 0, width(), 0);
    const auto stop = [&](double at, const QColor& colour) {
        mask.setColorAt(std::clamp(at, 0.0, 1.0), colour);
    };
    stop(0, kPlayed);
    stop(p, kPlayed);
    stop(p + 0.001, kBuffered);
    stop(b, kBuffered);
    stop(b + 0.001, kRest);
    stop(1, kRest);
    for (const auto& block : m_blocks) {
        const auto boxes = segmentBoxes(block);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            BorderRadius corners = BorderRadius::all(kCornerRadius);
            if (boxes.size() == 2) {
                corners = i == 0 ? BorderRadius{kCornerRadius, 0, 0, kCornerRadius}
                                 : BorderRadius{0, kCornerRadius, kCornerRadius, 0};
            }
            painter.fillPath(roundedPath(boxes[i], corners), mask);
        }
    }
    const double opacity = m_cursor.value();
    if (opacity > 0) {
        // Kept whole inside the bar at either end.
        const qreal r = kCursorDiameter / 2.0;
        // The inner maximum keeps the bounds in order on a bar narrower than the cursor.
        const qreal x = std::clamp(width() * m_position / 100, r, std::max(r, width() - r));
        painter.setOpacity(opacity);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, height() / 2.0), r, r);
    }
}

void AiSummarySlider::syncCursor() {
    const bool shown = m_dragging || m_hovering;
    // Compares with the fade's target, not its current value, so that repeated moves do not
    // restart a fade under way.
    if (shown == (m_cursor.target() > 0.5)) return;
    m_cursor.setDuration(shown ? kCursorInMs : kCursorOutMs);
    m_cursor.animateTo(shown ? 1.0 : 0.0);
}

void AiSummarySlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressAt = event->position().toPoint();
}

void AiSummarySlider::mouseMoveEvent(QMouseEvent* event) {
    const double at = percentAt(event->position().x());
    if (m_pressed) {
        // A press stays a tap until the pointer has moved far enough sideways; up to then neither
        // the position nor the hover changes.
        if (!m_dragging &&
            std::abs(event->position().toPoint().x() - m_pressAt.x()) < QApplication::startDragDistance())
            return;
        if (!m_dragging) {
            m_dragging = true;
            if (m_onDragChanged) m_onDragChanged(true);
        }
        m_position = at;
        m_hover.reset();
    } else {
        m_hovering = true;
        m_hover = at;
    }
    syncCursor();
    syncCard();
    update();
}

void AiSummarySlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (m_dragging) {
        // The handler runs while `m_dragging` is still set, so a setValue() made from it cannot
        // replace the dropped position. That position comes from the last move, not from the
        // release.
        if (m_onChangeEnd) m_onChangeEnd(m_position);
        m_dragging = false;
        if (m_onDragChanged) m_onDragChanged(false);
    } else {
        m_position = percentAt(event->position().x());
        m_hover.reset();
        update();
        if (m_onChangeEnd) m_onChangeEnd(m_position);
    }
    syncCursor();
    syncCard();
}

void AiSummarySlider::leaveEvent(QEvent* event) {
    // A running drag keeps the cursor visible even after the pointer has left.
    m_hovering = false;
    m_hover.reset();
    syncCursor();
    syncCard();
    update();
    QWidget::leaveEvent(event);
}

void AiSummarySlider::hideEvent(QHideEvent* event) {
    m_card.remove();
    QWidget::hideEvent(event);
}

AiSectionCard* AiSummarySlider::card() const {
    // The casts hold because syncCard() inserts nothing but an ExposureWidget around an
    // AiSectionCard.
    auto* wrapper = static_cast<ExposureWidget*>(m_card.content());
    return wrapper ? static_cast<AiSectionCard*>(wrapper->child()) : nullptr;
}

void AiSummarySlider::syncCard() {
    const AISummaryBlock* block = m_hover && !m_blocks.empty() ? blockAt(m_blocks, *m_hover) : nullptr;
    if (!block || !block->chapter || !isVisible()) {
        m_card.remove();
        return;
    }
    // Cut down to whole seconds: 50 % of 125 s shows 62.
    const auto seconds =
        static_cast<std::int64_t>(*m_hover / 100 * static_cast<double>(videoManager().durationInSeconds()));
    // One card is reused while the hover moves from chapter to chapter; a stretch without a
    // chapter removes it.
    if (!m_card) {
        auto* card = new AiSectionCard();
        auto* wrapper = new ExposureWidget(
            [] {
                videoStat().report(AISummaryStat::expoPreviewAiSectionContent(),
                                   videoManager().statBizArgs());
            },
            card);
        QPointer<AiSummarySlider> self(this);
        m_card = toolkit::OverlayHost::of(this).insert(
            wrapper,
            [self, card](const QSize&, const QRect& anchor) {
                const QSize size = card->sizeHint();
                const double hoverX = self && self->m_hover ? anchor.width() * *self->m_hover / 100 : 0.0;
                // cardLeft() answers in the bar's coordinates, so the bar's left edge is added
                // back below. `anchor.bottom() + 1` is the bar's true lower edge, which puts the
                // card's bottom 7 px above a 14 px bar (21 - 14).
                const double left = cardLeft(hoverX, anchor.left(), anchor.width());
                return QRect(anchor.left() + static_cast<int>(std::lround(left)),
                             anchor.bottom() + 1 - kCardLift - size.height(), size.width(), size.height());
            },
            {.anchor = this, .passThrough = true});
    }
    card()->setContent(seconds, QString::fromStdString(block->chapter->headline),
                       QString::fromStdString(block->chapter->summary));
    // The new summary can have another number of lines, and so another height.
    m_card.relayout();
}

}  // namespace pelk
