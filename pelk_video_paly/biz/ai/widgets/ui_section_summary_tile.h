#pragma once

#include <QWidget>
#include <functional>

#include "pelk_video_paly/biz/ai/ai_task.h"

class QLabel;

namespace pelk {

class ClampedText;

// Seeks the player to a chapter's start (from the chapter list, so the transcript does
// not follow), says where it went and reports which part was clicked ("time",
// "content" or "all").
void seekToChapter(const AISectionSummary& chapter, const char* clickPos);

// One chapter: its start time and headline, and, unfolded, its summary. A click on the
// time, the summary or anywhere else seeks to the chapter; the arrow folds and unfolds
// it.
class UISectionSummaryTile : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(bool folded, int index)>;

    static constexpr int kPadding = 12;
    static constexpr int kTitleLineHeight = 22;
    static constexpr int kBadgeSize = 20;
    static constexpr int kArrowSize = 16;
    static constexpr int kSeparatorGap = 8;
    static constexpr const char* kPlayBadge = "assets/images/video_player/ai_summary_section_item_play.svg";

    UISectionSummaryTile(int index, AISectionSummary chapter, bool folded, OnChange onChange,
                         QWidget* parent = nullptr);

    // The section's rebuild: a new folded flag is taken over.
    void setFolded(bool folded);
    bool tileFolded() const { return m_folded; }
    bool hovered() const { return m_hovered; }
    bool arrowHovered() const { return m_arrowHovered; }
    const AISectionSummary& chapter() const { return m_chapter; }

    QString timeText() const;
    // The clickable parts, in this view.
    QRect timeRect() const;
    QRect arrowRect() const;
    QRect summaryRect() const;
    ClampedText* headline() const;
    // The summary, shown while unfolded.
    QLabel* summary() const { return m_summary; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

Q_SIGNALS:
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void onTap(QPoint at);
    void layoutParts();
    int titleHeight(int width) const;
    int headlineWidth(int width) const;

    int m_index;
    AISectionSummary m_chapter;
    OnChange m_onChange;
    bool m_folded;
    bool m_hovered = false;
    bool m_arrowHovered = false;
    QLabel* m_time;
    QLabel* m_dash;
    // One line folded, two unfolded.
    ClampedText* m_headlineFolded;
    ClampedText* m_headlineUnfolded;
    QLabel* m_summary;
};

}  // namespace pelk
