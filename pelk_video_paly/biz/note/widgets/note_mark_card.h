#pragma once

#include <QWidget>

#include "pelk_video_paly/biz/note/note_time_block.h"

namespace pelk {

// The hover card of a note mark: the block's time, " -  ", then its text, on one line
// ending with an ellipsis, in a dark rounded card.
class NoteMarkCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    // The time, the separator and the paddings around the text.
    static constexpr double kChrome = 72;
    static constexpr int kPadding = 12;
    static constexpr double kMaxTextWidth = 198;

    NoteMarkCard(NoteTimeBlock block, double textWidth, QWidget* parent = nullptr);

    // The width of the first line of `text` in the card's text style, at most 198.
    static double measureText(const std::string& text);
    // What the card's line reads, before eliding.
    QString line() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoteTimeBlock m_block;
};

}  // namespace pelk
