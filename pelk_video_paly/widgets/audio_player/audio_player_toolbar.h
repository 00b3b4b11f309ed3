/*
 * Declares the row of play buttons, which is driven from outside through build and keeps just
 * enough of the last state to answer a click.
 */
#pragma once

#include <QWidget>

namespace pelk {

class AudioPlayerHoverIcon;
struct AudioVM;

// Previous, play or pause, and next, in a 104 x 40 box.
class AudioPlayerToolbar : public QWidget {
    Q_OBJECT
public:
    explicit AudioPlayerToolbar(QWidget* parent = nullptr);
    void build(const AudioVM& vm);

    AudioPlayerHoverIcon* previousButton() const { return m_previous; }
    AudioPlayerHoverIcon* playButton() const { return m_play; }
    AudioPlayerHoverIcon* nextButton() const { return m_next; }

private:
    void previous();
    void next();

    AudioPlayerHoverIcon* m_previous;
    AudioPlayerHoverIcon* m_play;
    AudioPlayerHoverIcon* m_next;
    // Taken over by build and read on a click; before the first build both directions count as
    // open from index 0.
    int m_idx = 0;
    bool m_isPrev = false;
    bool m_isNext = false;
};

}  // namespace pelk
