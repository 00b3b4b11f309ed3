#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "pelk_video_paly/component/slider/ai_summary_block.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/ui/overlay_host.h"
#include "toolkit/ui/tween.h"

namespace pelk {

class AiSectionCard;

// The progress bar cut into the video's chapters: a segment per chapter and per
// stretch between them, coloured by progress, a cursor while the pointer is over it or
// a drag runs, and over a chapter a card with its headline and summary. A tap seeks at
// once, a drag when it ends.
class AiSummarySlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 14;
    static constexpr double kMinDrawnPercent = 0.7;
    static constexpr int kGap = 2;
    static constexpr int kCursorDiameter = 14;
    static constexpr std::int64_t kCursorInMs = 100;
    static constexpr std::int64_t kCursorOutMs = 500;
    static constexpr int kCardLift = 21;
    static constexpr int kCardWindowMargin = 15;
    static constexpr int kCardHalfWidth = 200;
    static constexpr int kCardOverhang = 350;

    explicit AiSummarySlider(QWidget* parent = nullptr);
    ~AiSummarySlider() override;

    // Percent of the duration; followed while no drag runs.
    void setValue(double value);
    // Fraction of the duration.
    void setBufferValue(double value);
    void onChangeEnd(std::function<void(double)> handler) { m_onChangeEnd = std::move(handler); }
    void onDragChanged(std::function<void(bool)> handler) { m_onDragChanged = std::move(handler); }

    double position() const { return m_position; }
    std::optional<double> hover() const { return m_hover; }
    bool isDragging() const { return m_dragging; }
    const std::vector<AISummaryBlock>& blocks() const { return m_blocks; }
    double cursorOpacity() const { return m_cursor.value(); }
    // The card over the hovered chapter, none without one.
    AiSectionCard* card() const;
    // The card's left edge in the bar's coordinates for a hover at `hoverX`, with the
    // bar `barLeft` from the window's left edge and `barWidth` wide.
    static double cardLeft(double hoverX, double barLeft, double barWidth);
    // The boxes a segment is drawn as, in the bar's coordinates (none for a segment too
    // narrow to draw).
    std::vector<QRectF> segmentBoxes(const AISummaryBlock& block) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double percentAt(double x) const;
    void rebuildBlocks();
    void syncCursor();
    void syncCard();

    double m_value = 0;
    double m_bufferValue = 0;
    double m_position = 0;
    std::optional<double> m_hover;
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_pressAt;
    bool m_hovering = false;
    std::vector<AISectionSummary> m_chapters;
    std::vector<AISummaryBlock> m_blocks;
    std::int64_t m_blocksDuration = -1;
    std::function<void(double)> m_onChangeEnd;
    std::function<void(bool)> m_onDragChanged;
    toolkit::Tween m_cursor;
    toolkit::OverlayEntry m_card;
    toolkit::StoreConnector<std::optional<VMSectionSummary>> m_model{this};
};

}  // namespace pelk
