#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "pelk_video_paly/biz/note/note_time_block.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class PopMenu;

// One note mark: a small white bar in a 6 × 16 box, taller while the pointer is on it.
class NoteMark : public QWidget {
    Q_OBJECT
public:
    NoteMark(NoteTimeBlock block, QWidget* parent);

    const NoteTimeBlock& block() const { return m_block; }
    // The first line of the block's text in the hover card, measured once.
    double textWidth() const { return m_textWidth; }
    // The bar's rectangle in the mark's box.
    QRectF bar() const;
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoteTimeBlock m_block;
    double m_textWidth;
    bool m_hovered = false;
};

// The strip of note marks laid over the progress bar, with the bar's insets. The strip
// never takes the pointer from the bar beneath: it follows the pointer over the bar
// and shows a mark's hover card (one at a time) while the pointer is on the mark.
class NoteTimeBlocksSlider : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr int kHeight = 16;
    static constexpr int kMarkWidth = 6;
    static constexpr std::int64_t kCardHideDelayMs = 200;
    static constexpr double kCardBottom = 84;
    // The bar's inset in the control bar: a card may not pass the bar's left end.
    static constexpr double kBarInset = 58;

    explicit NoteTimeBlocksSlider(QWidget* parent = nullptr);
    ~NoteTimeBlocksSlider() override;

    // The pointer over `track` (the bar under the strip) is the pointer over the marks.
    void followPointerOn(QWidget* track);

    // Where a mark of `time` stands on a strip `width` wide for a video of `duration`
    // seconds (positive).
    static double markLeft(std::int64_t time, std::int64_t duration, double width);

    std::vector<NoteMark*> marks() const;
    // The hover card on screen, else null.
    QWidget* card() const;

    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(const std::vector<NoteTimeBlock>& blocks);
    void place();
    void pointerAt(QPoint local);
    void enterMark(NoteMark* mark);
    void leaveMark(NoteMark* mark);

    std::vector<QPointer<NoteMark>> m_marks;
    QPointer<NoteMark> m_hovered;
    std::int64_t m_duration = 0;
    std::unique_ptr<PopMenu> m_card;
    toolkit::StoreConnector<std::vector<NoteTimeBlock>> m_connector{this};
};

}  // namespace pelk
